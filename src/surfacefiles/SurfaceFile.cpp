#include "surfacefiles/SurfaceFile.h"

#include "core/AtomicFile.h"
#include "surfacefiles/AxesOptions.h"
#include "surfacefiles/ColourOptions.h"
#include "surfacefiles/MeshSetting.h"
#include "surfacefiles/SurfaceConstants.h"
#include "surfacefiles/SurfaceLookText.h"
#include "surfacefiles/ViewOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeaderStart = "linpersp-surface ";
// Longest name or version quoted in a message, in characters.
constexpr std::size_t kShownLength = 32;

// Decodes the UTF-8 character at text[at], advancing at past it. Returns
// false for a byte that starts no valid character: a stray continuation
// byte, a sequence cut short, an overlong form, a surrogate, or a value
// beyond U+10FFFF.
bool NextCharacter(std::string_view text, std::size_t& at, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        character = lead;
        ++at;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        character = character << 6 | (byte(at + i) & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return false;
    at += length;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    char32_t character = 0;
    for (std::size_t at = 0; at < text.size();)
        if (!NextCharacter(text, at, character)) return false;
    return true;
}

bool IsControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// A byte order mark inside a line, where it is invisible.
constexpr char32_t kInvisibleMark = 0xFEFF;

// What a message adds about a line that holds an invisible byte order mark.
std::string InvisibleMarkNote(std::string_view line) {
    if (line.find(kByteOrderMark) == std::string_view::npos) return {};
    return " (the line holds an invisible byte order mark, U+FEFF)";
}

// Names a file that is UTF-16 rather than UTF-8 text, by its byte order mark
// or by the header's first letters; empty for any other.
std::string_view Utf16Kind(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("l\0i\0"sv)) return "little-endian";
    if (bytes.starts_with("\xFE\xFF"sv) || bytes.starts_with("\0l\0i"sv)) return "big-endian";
    return {};
}

// "U+000A"
std::string CodePoint(char32_t character) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

// The first control character of a valid UTF-8 text, if it has one.
std::optional<char32_t> FirstControl(std::string_view text) {
    char32_t character = 0;
    for (std::size_t at = 0; at < text.size();) {
        NextCharacter(text, at, character);
        if (IsControl(character)) return character;
    }
    return std::nullopt;
}

// A name or version in quotes.
std::string Quoted(std::string_view text) {
    std::string quoted("'");
    return quoted.append(text).append("'");
}

// A piece of a valid UTF-8 line as a message quotes it: control characters
// and the invisible byte order mark as <U+XXXX>, and cut short after
// kShownLength characters.
std::string Shown(std::string_view text) {
    std::string shown;
    std::size_t count = 0;
    char32_t character = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (count == kShownLength) return shown + "...";
        const std::size_t start = at;
        NextCharacter(text, at, character);
        if (IsControl(character) || character == kInvisibleMark)
            shown.append("<").append(CodePoint(character)).append(">");
        else
            shown.append(text.substr(start, at - start));
    }
    return shown;
}

SurfaceReadResult Refused(std::string_view fileName, int line, const std::string& reason) {
    std::string error(fileName);
    if (line > 0) error.append(":").append(std::to_string(line));
    error.append(": ").append(reason);
    return {std::nullopt, std::move(error)};
}

} // namespace

int SurfaceTexts::LineOf(const PassInput& input) const {
    return lines[static_cast<std::size_t>(&input - kPassInputs)];
}

std::string SceneSurface::*SurfaceTextOf(const PassInput& input) {
    constexpr std::pair<std::string PassInputs::*, std::string SceneSurface::*> kTexts[] = {
        {&PassInputs::RovX, &SceneSurface::RovX}, {&PassInputs::RovY, &SceneSurface::RovY},
        {&PassInputs::RovZ, &SceneSurface::RovZ}, {&PassInputs::R1, &SceneSurface::R1},
        {&PassInputs::R2, &SceneSurface::R2},     {&PassInputs::S1, &SceneSurface::S1},
        {&PassInputs::S2, &SceneSurface::S2}};
    for (const auto& [scene, surface] : kTexts)
        if (input.text == scene) return surface;
    return nullptr;
}

namespace {

// Why the first line is no header this program reads.
std::string HeaderProblem(std::string_view line) {
    if (line.starts_with(kSurfaceFileHeader) && line[kSurfaceFileHeader.size()] == '\r')
        return "lines end in CR alone (classic Mac line ends); a surface file's lines end in LF "
               "or CRLF";
    if (line.substr(0, kHeaderStart.size()) == kHeaderStart)
        return "version " + Quoted(Shown(line.substr(kHeaderStart.size()))) +
               " of the surface file format is not known (this program reads version 1)";
    return "not a surface file: the first line is not " + Quoted(kSurfaceFileHeader) +
           InvisibleMarkNote(line);
}

// What the reader remembers of the surface it is in: the lines of the names
// given for it that SurfaceTexts does not keep (the look's, and all of a
// later surface's).
struct SurfaceLinesSeen {
    std::vector<std::pair<std::string, int>> lines;

    // Why the name cannot be given again, or nothing; then remembers it.
    std::optional<std::string> See(std::string_view name, int number) {
        for (const auto& [seen, line] : lines)
            if (seen == name)
                return Quoted(name) + " given twice (first on line " + std::to_string(line) + ")";
        lines.emplace_back(name, number);
        return std::nullopt;
    }
};

// Whether name is a line of the whole scene: the view, the picture window,
// the constants, the drawing settings.
bool IsSceneName(std::string_view name, std::string_view text) {
    if (const PassInput* input = FindPassInput(name)) return !SurfaceTextOf(*input);
    if (IsViewSettingName(name) || IsColourSettingName(name)) return true;
    SurfaceConstantReader probe;
    DrawSettings scratch;
    std::string error;
    return probe.Read(name, text, 1, scratch, error);
}

// Reads a line of a surface after the first, which starts at a line
// surface=NAME; why it cannot, if it cannot.
std::optional<std::string> ReadLaterSurfaceLine(std::string_view name, std::string_view text,
                                                int number, SceneSurface& surface,
                                                SurfaceLinesSeen& seen) {
    if (name == kLookNameKey)
        return "a later surface takes its name from its surface= line, not from name=";
    const PassInput* input = FindPassInput(name);
    const bool ofSurface = name == kMeshName || IsLookSettingName(name) ||
                           (input != nullptr && SurfaceTextOf(*input) != nullptr);
    if (!ofSurface) {
        if (IsSceneName(name, text))
            return Quoted(name) +
                   " belongs to the whole scene; put it before the first surface= line";
        return "unknown name " + Quoted(Shown(name));
    }
    if (std::optional<std::string> twice = seen.See(name, number)) return twice;
    if (IsLookSettingName(name)) return ReadLookSetting(name, text, surface.look);
    if (name == kMeshName) {
        std::string why;
        if (!ParseMeshText(Shown(text), surface.mesh, why)) return "mesh: " + why;
        return std::nullopt;
    }
    if (const std::optional<char32_t> control = FirstControl(text))
        return "control character " + CodePoint(*control) + " in the text of " + Quoted(name);
    surface.*SurfaceTextOf(*input) = text;
    return std::nullopt;
}

// The surface that a line surface=NAME starts: the initial texts, the
// default mesh and look, and the name.
SceneSurface InitialSurface(std::string_view name) {
    SceneSurface surface = PassInputs{}.Surface(0);
    surface.look.name = name;
    return surface;
}

// Reads a NAME=TEXT line into texts; why it cannot, if it cannot.
std::optional<std::string> ReadNamedLine(std::string_view line, int number, SurfaceTexts& texts,
                                         SurfaceConstantReader& constants, SurfaceLinesSeen& seen) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return "no '=' in the line (expected NAME=TEXT)" + InvisibleMarkNote(line);
    const std::string_view name = line.substr(0, equals);
    const std::string_view text = line.substr(equals + 1);
    if (name == kSurfaceStartKey) {
        if (const std::optional<char32_t> control = FirstControl(text))
            return "control character " + CodePoint(*control) + " in the surface's name";
        texts.inputs.more.push_back(InitialSurface(text));
        seen = {};
        return std::nullopt;
    }
    if (!texts.inputs.more.empty())
        return ReadLaterSurfaceLine(name, text, number, texts.inputs.more.back(), seen);
    if (IsLookSettingName(name)) {
        if (std::optional<std::string> twice = seen.See(name, number)) return twice;
        if (const std::optional<char32_t> control = FirstControl(text))
            return "control character " + CodePoint(*control) + " in the text of " + Quoted(name);
        return ReadLookSetting(name, text, texts.inputs.look);
    }
    if (name == kMeshName) {
        if (texts.meshLine != 0)
            return Quoted(name) + " given twice (first on line " + std::to_string(texts.meshLine) +
                   ")";
        // A density is short and plain: the text as a message shows it is
        // the text itself, or no density.
        std::string why;
        if (!ParseMeshText(Shown(text), texts.inputs.settings.mesh, why)) return "mesh: " + why;
        texts.meshLine = number;
        return std::nullopt;
    }
    if (std::string error; constants.Read(name, text, number, texts.inputs.settings, error)) {
        if (!error.empty()) return error;
        return std::nullopt;
    }
    const PassInput* input = FindPassInput(name);
    if (!input && IsViewSettingName(name))
        return ReadViewSetting(name, text, texts.inputs.settings);
    if (!input && IsColourSettingName(name))
        return ReadColourSetting(name, text, texts.inputs.settings);
    if (!input && IsAxesSettingName(name))
        return ReadAxesSetting(name, text, texts.inputs.settings);
    if (!input) return "unknown name " + Quoted(Shown(name));
    int& given = texts.lines[static_cast<std::size_t>(input - kPassInputs)];
    if (given != 0)
        return Quoted(name) + " given twice (first on line " + std::to_string(given) + ")";
    if (const std::optional<char32_t> control = FirstControl(text))
        return "control character " + CodePoint(*control) + " in the text of " + Quoted(name);
    texts.inputs.*input->text = text;
    given = number;
    return std::nullopt;
}

} // namespace

SurfaceReadResult ParseSurfaceFile(std::string_view bytes, std::string_view fileName) {
    if (bytes.size() > kSurfaceFileMaxBytes)
        return Refused(fileName, 0, "larger than 64 KiB, too large for a surface file");
    if (const std::string_view kind = Utf16Kind(bytes); !kind.empty())
        return Refused(fileName, 0,
                       "UTF-16 text (" + std::string(kind) + "); a surface file is UTF-8 text");
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());

    SurfaceTexts texts;
    SurfaceConstantReader constants;
    SurfaceLinesSeen seen;
    int number = 0;
    bool more = true;
    while (more) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        more = end != std::string_view::npos && end + 1 < bytes.size();
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (!IsValidUtf8(line)) return Refused(fileName, number, "not valid UTF-8");
        if (number == 1) {
            if (line == kSurfaceFileHeader) continue;
            return Refused(fileName, number, HeaderProblem(line));
        }
        if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;
        if (std::optional<std::string> why = ReadNamedLine(line, number, texts, constants, seen))
            return Refused(fileName, number, *why);
    }
    return {std::move(texts), {}};
}

std::string ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    if (path.empty()) return "the surface file's name is empty";
    // Without blocking, so that a FIFO with no writer is refused at once
    // rather than waited for; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Refused(path, 0, std::string("cannot read: ") + std::strerror(errno)).error;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        const char* what = S_ISDIR(info.st_mode)    ? "Is a directory"
                           : S_ISFIFO(info.st_mode) ? "a FIFO (named pipe), not a file"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device, not a file"
                           : info.st_mode != 0                              ? "not a regular file"
                                                                            : std::strerror(error);
        return Refused(path, 0, std::string("cannot read: ") + what).error;
    }
    bytes.resize(maxBytes);
    std::size_t got = 0;
    int error = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error != 0) {
        bytes.clear();
        return Refused(path, 0, std::string("cannot read: ") + std::strerror(error)).error;
    }
    bytes.resize(got);
    return {};
}

SurfaceReadResult ReadSurfaceFile(const std::string& path) {
    // One byte more than a surface file may have tells a file that is too large.
    std::string bytes;
    if (std::string error = ReadFileStart(path, kSurfaceFileMaxBytes + 1, bytes); !error.empty())
        return {std::nullopt, std::move(error)};
    return ParseSurfaceFile(bytes, path);
}

namespace {

// Why a text cannot stand in a line of a surface file, or nothing.
std::optional<std::string> UnwritableText(std::string_view text) {
    if (!IsValidUtf8(text)) return "it is not valid UTF-8";
    if (const std::optional<char32_t> control = FirstControl(text))
        return std::string("it holds ") + (*control == '\n' || *control == '\r'
                                               ? "a line end"
                                               : "the control character " + CodePoint(*control));
    return std::nullopt;
}

// " of surface 2", naming a later surface in a message.
std::string OfSurface(std::size_t index) {
    return index == 0 ? std::string() : " of surface " + std::to_string(index + 1);
}

// Appends NAME=TEXT, or says why the text cannot be written.
bool AppendLine(std::string_view name, const std::string& text, std::size_t surface,
                std::string& bytes, std::string& error) {
    if (const std::optional<std::string> why = UnwritableText(text)) {
        error = "the text of " + Quoted(name) + OfSurface(surface) +
                " cannot be written to a surface file: " + *why;
        return false;
    }
    bytes.append(name).append("=").append(text).append("\n");
    return true;
}

// Appends the lines of a surface after the first: surface=NAME, its seven
// texts, and its mesh and look where they are not the defaults.
bool AppendLaterSurface(const SceneSurface& surface, std::size_t index, std::string& bytes,
                        std::string& error) {
    if (!AppendLine(kSurfaceStartKey, surface.look.name, index, bytes, error)) return false;
    for (const PassInput& input : kPassInputs)
        if (std::string SceneSurface::*text = SurfaceTextOf(input))
            if (!AppendLine(input.name, surface.*text, index, bytes, error)) return false;
    if (surface.mesh != kDefaultMesh)
        bytes.append(kMeshName).append("=").append(MeshText(surface.mesh)).append("\n");
    bytes += LookLines(surface.look);
    return true;
}

} // namespace

std::optional<std::string> SurfaceFileBytes(const PassInputs& inputs, std::string& error) {
    std::string bytes(kSurfaceFileHeader);
    bytes += '\n';
    for (const PassInput& input : kPassInputs)
        if (!AppendLine(input.name, inputs.*input.text, 0, bytes, error)) return std::nullopt;
    if (inputs.settings.mesh != kDefaultMesh)
        bytes.append(kMeshName).append("=").append(MeshText(inputs.settings.mesh)).append("\n");
    AppendConstantLines(inputs.settings, bytes);
    bytes += ViewSettingLines(inputs.settings);
    if (std::optional<std::string> why = ColourSettingLines(inputs.settings, bytes)) {
        error = *why;
        return std::nullopt;
    }
    bytes += AxesSettingLines(inputs.settings);
    if (!inputs.look.name.empty() && !AppendLine(kLookNameKey, inputs.look.name, 0, bytes, error))
        return std::nullopt;
    bytes += LookLines(inputs.look);
    for (std::size_t i = 0; i < inputs.more.size(); ++i)
        if (!AppendLaterSurface(inputs.more[i], i + 1, bytes, error)) return std::nullopt;
    if (bytes.size() > kSurfaceFileMaxBytes) {
        error = "the texts are too long for a surface file (more than 64 KiB)";
        return std::nullopt;
    }
    return bytes;
}

std::string WriteSurfaceFile(const PassInputs& inputs, const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
    if (!bytes) return "cannot write " + path + ": " + error;
    return WriteFileAtomically(path, *bytes);
}
