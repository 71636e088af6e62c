/*
 * Turns a command line into options, then into the texts and settings of a scene, and words the
 * warnings and the help that go with them. ParseRenderOptions reads no surface file;
 * GatherRenderInputs does that afterwards and lays the options over what the files gave. The
 * gathered result carries completeTopBound, which tells both the number check and PassInputsFor
 * that the y2 text is to be replaced. Two tables drive the work: kRendererOptions names the field
 * an option sets, and a row of kPassInputs ties together a text, its option and its origin.
 */
#include "commandline/RenderOptions.h"

#include "commandline/PassTimeout.h"
#include "core/NumberText.h"
#include "meshexport/MeshExport.h"
#include "meshexport/MeshWriters.h"
#include "picturefiles/ImageFile.h"
#include "picturefiles/PictureSurface.h"
#include "reports/FormulaExplain.h"
#include "reports/SceneNote.h"
#include "surfacefiles/MeshSetting.h"
#include "surfacefiles/SurfaceFile.h"
#include "surfacefiles/SurfaceLookText.h"
#include "view/NumericInput.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// A whole number of threads, 1 to kMostThreads, written in decimal digits.
bool ParseThreads(const std::string& text, int& threads) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign, and ptr must reach the end, so " 4", "+4"
    // and "4x" are all refused. threads is written only after every test has passed.
    if (text.empty() || ec != std::errc{} || ptr != end || value < 1 || value > kMostThreads)
        return false;
    threads = value;
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    // For "500x400" x is 3: the width is read from the characters before it and the height from
    // those after it. Each number must fill its part, so "500 x400" and "500x" fail. The width and
    // height passed in may already be changed when the result is false, so a caller must drop them
    // then.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, ec1] = std::from_chars(begin, begin + x, width);
    auto [p2, ec2] = std::from_chars(begin + x + 1, end, height);
    // Large enough to be useful, small enough that the surface always fits in memory.
    return ec1 == std::errc() && ec2 == std::errc() && p1 == begin + x && p2 == end && width >= 1 &&
           height >= 1 && width <= kMaxRenderSide && height <= kMaxRenderSide;
}

// The options that only the renderer takes: its outputs and how it reports.
// The desktop program refuses them. Each sets one field: a text, or a flag
// when it takes no value; --size is read on its own. A run needs at least
// one of those that make something, listed in this order when it has none.
struct RendererOption {
    std::string_view name;
    std::string RenderOptions::*text;
    bool RenderOptions::*flag;
    // False for --output as well, although it writes a picture: it shares its field with -o, so
    // MakesSomething sees it through that row and the message does not list it a second time.
    bool makesSomething;
};

// A row with neither text nor flag is here so that the desktop program refuses the option;
// ParseRenderOptions needs a branch of its own to read it. A row with makesSomething true must
// have a text or a flag, since MakesSomething reads through one of the two.
constexpr RendererOption kRendererOptions[] = {
    {"-o", &RenderOptions::output, nullptr, true},
    {"--output", &RenderOptions::output, nullptr, false}, // the same as -o
    {"--svg", &RenderOptions::svgPath, nullptr, true},
    {"--pdf", &RenderOptions::pdfPath, nullptr, true},
    {"--eps", &RenderOptions::epsPath, nullptr, true},
    {"--frames", &RenderOptions::framesDir, nullptr, true},
    {"--json", nullptr, &RenderOptions::json, true},
    {"--explain", nullptr, &RenderOptions::explain, true},
    {"--save-surface", &RenderOptions::saveSurface, nullptr, true},
    {"--size", nullptr, nullptr, false},
    {"--strict", nullptr, &RenderOptions::strict, false},
    {"--timeout", nullptr, nullptr, false},
    {"--export-mesh", &RenderOptions::exportMesh, nullptr, true},
    {"--thicken", nullptr, nullptr, false},
    {"--threads", nullptr, nullptr, false},
};

// Returns a pointer into the static table, or null for a name that is no renderer option. The
// parser uses the same result to refuse the option on the desktop and to pick the field it sets.
const RendererOption* FindRendererOption(std::string_view name) {
    for (const RendererOption& option : kRendererOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// True when the options make something: a file, or a report.
bool MakesSomething(const RenderOptions& options) {
    // makesSomething is tested first, which keeps the rows without a text or a flag from being
    // read through a null member pointer. A text counts when it is not empty, so an -o with an
    // empty name makes nothing.
    for (const RendererOption& option : kRendererOptions)
        if (option.makesSomething &&
            (option.text ? !(options.*option.text).empty() : options.*option.flag))
            return true;
    return false;
}

// "give -o FILE (or --svg, --frames, --json, --explain, --save-surface)"
std::string SomethingToMake() {
    // Built from the table, so an output added there with makesSomething set shows up in the
    // message without a change here.
    std::string others;
    for (const RendererOption& option : kRendererOptions)
        if (option.makesSomething && option.name != "-o")
            others.append(others.empty() ? "" : ", ").append(option.name);
    return "give -o FILE (or " + others + ")";
}

// "-o is given twice (a.png, then b.png): each output is written once"
std::string GivenTwice(const std::string& name, const std::string& first,
                       const std::string& second) {
    return name + " is given twice (" + first + ", then " + second +
           "): each output is written once";
}

// "-o and --svg name the same file: x": the one written last would replace
// the other. Empty when each output has a file of its own.
std::string SameFileTwice(const RenderOptions& options) {
    // The outputs that are single files. The folder of --frames is not compared with them. A new
    // option that writes one file needs a row here to be checked against the others.
    const std::pair<const char*, const std::string*> files[] = {
        {"-o", &options.output},
        {"--svg", &options.svgPath},
        {"--pdf", &options.pdfPath},
        {"--eps", &options.epsPath},
        {"--save-surface", &options.saveSurface},
        {"--export-mesh", &options.exportMesh}};
    auto fileOf = [](const std::string& name) {
        std::error_code ec;
        // Resolves links and dot-dot steps in the part of the path that exists, so the output
        // itself need not be there yet. When the file system reports an error, the name is tidied
        // as text alone, and the comparison still takes place.
        std::filesystem::path file = std::filesystem::weakly_canonical(name, ec);
        return ec ? std::filesystem::path(name).lexically_normal() : file;
    };
    // b starts after a, so each pair is compared once and no output is compared with itself. The
    // message names the pair in the order of the table, not in that of the command line.
    for (std::size_t a = 0; a < std::size(files); ++a)
        for (std::size_t b = a + 1; b < std::size(files); ++b) {
            const std::string& first = *files[a].second;
            const std::string& second = *files[b].second;
            // A device such as /dev/null takes any number of outputs.
            if (first.empty() || second.empty() || std::filesystem::is_character_file(first))
                continue;
            if (fileOf(first) == fileOf(second))
                return std::string(files[a].first) + " and " + files[b].first +
                       " name the same file: " + second;
        }
    return {};
}

std::size_t RowOf(const PassInput& input) {
    // The row is the distance from the start of kPassInputs, so input must be an element of that
    // table and not a copy. This is why the loops over the table take each row by reference.
    return static_cast<std::size_t>(&input - kPassInputs);
}

// A text as a one-line message quotes it: control bytes as \xNN, and an
// invisible byte order mark as <U+FEFF>.
std::string QuotedText(const std::string& text) {
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // compare looks at no more than the three bytes from i, and a shorter rest at the end of
        // the text is simply unequal. On a match i moves on by 2 here and by 1 in the loop, which
        // passes over the whole mark.
        if (text.compare(i, 3, "\xEF\xBB\xBF") == 0) {
            quoted += "<U+FEFF>";
            i += 2;
            continue;
        }
        // As a plain char, a byte above 0x7F may be negative and would count as less than 0x20.
        // Unsigned, the bytes of UTF-8 letters pass through as they are, and only control bytes
        // are escaped: a tab becomes \x09.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A surface's number, from 1, in decimal digits.
bool ParseSurfaceNumber(const std::string& text, std::size_t& number) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Zero is refused here because GatherRenderInputs takes an entry numbered 0 as a surface to
    // add. A minus sign fails by itself, since from_chars does not accept one for an unsigned
    // type.
    if (text.empty() || ec != std::errc{} || ptr != end || value < 1) return false;
    number = value;
    return true;
}

bool IsLookOption(std::string_view name) {
    return name == "--front" || name == "--back" || name == "--opacity" || name == "--name" ||
           name == "--hide";
}

// Reads the value of --front, --back, --opacity or --name; nothing, or why
// it is refused.
std::optional<std::string> ReadLookOption(std::string_view name, const std::string& value,
                                          SurfaceOptions& surface) {
    // Any text is accepted as a name, an empty one too, so this branch has no way to fail.
    if (name == "--name") {
        surface.name = value;
        return std::nullopt;
    }
    if (name == "--opacity") {
        // Read into a local first, so that a refused value leaves the surface's opacity unset.
        double opacity = 1.0;
        if (std::optional<std::string> why = ReadOpacity(value, opacity)) return why;
        surface.opacity = opacity;
        return std::nullopt;
    }
    // Whatever is neither a name nor an opacity is read as a colour, and any name but --front sets
    // the back. The caller must therefore deal with --hide before it calls this.
    Color color;
    if (std::optional<std::string> why = ReadSurfaceColour(value, color)) return why;
    (name == "--front" ? surface.front : surface.back) = color;
    return std::nullopt;
}

// Lays the options of one surface over it.
void ApplySurfaceOptions(const SurfaceOptions& options, SceneSurface& surface) {
    // SurfaceTextOf gives a null member for a text that belongs to the whole scene, and such a row
    // is passed over. Options that were not given leave the surface's own value in place; hide can
    // only turn a surface off, as no option here shows one again.
    for (const PassInput& input : kPassInputs)
        if (const std::optional<std::string>& text = options.texts[RowOf(input)])
            if (std::string SceneSurface::*field = SurfaceTextOf(input)) surface.*field = *text;
    if (options.mesh) surface.mesh = *options.mesh;
    if (options.front) surface.look.front = *options.front;
    if (options.back) surface.look.back = *options.back;
    if (options.opacity) surface.look.opacity = *options.opacity;
    if (options.name) surface.look.name = *options.name;
    if (options.hide) surface.look.shown = false;
}

// Appends the surfaces of each further file to the scene; the file's view
// and settings are left out.
std::optional<std::string> AppendSurfaceFiles(const std::vector<std::string>& files,
                                              PassInputs& scene) {
    for (const std::string& file : files) {
        // The null stands for the picture's size, which is asked for the first file only: a
        // further picture does not change the size drawn.
        const SurfaceReadResult read = ReadSurfaceOrPicture(file, nullptr);
        if (!read.texts) return read.error;
        const PassInputs& inputs = read.texts->inputs;
        // The surfaces join the scene in file order, which fixes their numbers for --surface. With
        // two surfaces in the first file and three in the second, those of the second are numbers
        // 3 to 5. A file that fails ends the loop with the earlier ones already added, so the
        // caller has to discard the scene.
        for (std::size_t i = 0; i < inputs.SurfaceCount(); ++i)
            scene.more.push_back(inputs.Surface(i));
    }
    return std::nullopt;
}

} // namespace

// Walks the arguments once, left to right, and sets one field for each option; a chain of tests
// finds the option's kind. Checks that concern several options wait until the loop is over,
// because options may come in any order. At the first error it returns nothing, and the
// half-filled options are dropped.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error, OptionReader reader) {
    RenderOptions options;
    // The outputs named so far: each is written once, so a second name is an error.
    std::vector<std::string RenderOptions::*> given;
    // The surface files come first.
    std::size_t first = 0;
    // The loop ends at the first argument that begins with "-". A bare word after that is an
    // unknown argument, not another surface file. An empty argument has no "-" and so enters the
    // loop, where it gets its own message.
    for (; first < args.size() && args[first].rfind('-', 0) != 0; ++first) {
        if (args[first].empty()) {
            error = "the surface file's name is empty";
            return std::nullopt;
        }
        if (first == 0)
            options.surfaceFile = args[first];
        else
            options.moreSurfaceFiles.push_back(args[first]);
    }
    if (reader == OptionReader::Desktop && !options.moreSurfaceFiles.empty()) {
        error = "linpersp opens one surface file; to draw the surfaces of several in one "
                "picture, use linpersp-render: " +
                options.moreSurfaceFiles.front();
        return std::nullopt;
    }
    // i is also moved on inside the body, when an option takes the next argument as its value.
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::optional<std::string> value;
        // Only names with two dashes are split, and at the first "=": --fx=a=b gives the name --fx
        // and the value a=b. An argument such as -o=x stays whole and ends as an unknown argument.
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
        }
        // Gives the text after "=", or else takes the next argument whatever it looks like, even
        // one that begins with "-". Taking the next argument moves i on, so a branch must call
        // this no more than once for an option. On failure error is already set and the branch
        // only has to return.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // A file or folder name: an empty one is no name.
        auto takeName = [&]() -> std::optional<std::string> {
            auto v = takeValue();
            if (v && v->empty()) {
                error = "option " + name + " needs a name, and it is empty";
                return std::nullopt;
            }
            return v;
        };
        // For options that are plain switches: --json=1 is refused here, where the "=1" would
        // otherwise be ignored without a word.
        auto noValue = [&]() {
            if (value) {
                error = "option " + name + " takes no value";
                return false;
            }
            return true;
        };

        // Looked up before the chain because the desktop refuses these options whatever their
        // value. The animation options are not in that table and need their own test; without it,
        // IsConstantOption further down would accept them on the desktop too.
        const RendererOption* rendererOption = FindRendererOption(name);
        if (reader == OptionReader::Desktop && (rendererOption || IsAnimationOption(name))) {
            error = "option " + name + " is for linpersp-render only: linpersp draws in its" +
                    " window and writes no file";
            return std::nullopt;
        }
        if (name == "--help" || name == "-h") {
            if (!noValue()) return std::nullopt;
            options.help = true;
        } else if (name == "--version") {
            if (!noValue()) return std::nullopt;
            options.version = true;
        } else if (rendererOption && rendererOption->flag) {
            if (!noValue()) return std::nullopt;
            // One branch serves all the flags of the table. Giving a flag twice changes nothing.
            options.*rendererOption->flag = true;
        } else if (name == "--export-mesh") {
            // This option has a text in the table, but must be met before the general branch for
            // texts, which does not check the file's ending.
            auto v = takeName();
            if (!v) return std::nullopt;
            // Here an empty field does mean "not given yet", since takeName has refused an empty
            // name.
            if (!options.exportMesh.empty()) {
                error = GivenTwice(name, options.exportMesh, *v);
                return std::nullopt;
            }
            if (!HasMeshEnding(*v)) {
                error = "--export-mesh wants a " + MeshEndingsText() + " file: " + *v;
                return std::nullopt;
            }
            options.exportMesh = *v;
        } else if (name == "--thicken") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            if (!ReadThickness(*v, options.thicken)) {
                error = "--thicken wants a thickness greater than 0: " + *v;
                return std::nullopt;
            }
        } else if (rendererOption && rendererOption->text) {
            // An output's name; an empty one is no name (-o keeps its own
            // message for it, that of a file that cannot be written).
            auto v = rendererOption->text == &RenderOptions::output ? takeValue() : takeName();
            if (!v) return std::nullopt;
            // Compares the fields and not the names, so "-o a.png --output b.png" counts as given
            // twice. The list is needed because -o accepts an empty name: after -o "" the field
            // alone would look as if no -o had been read.
            if (std::find(given.begin(), given.end(), rendererOption->text) != given.end()) {
                error = GivenTwice(name, options.*rendererOption->text, *v);
                return std::nullopt;
            }
            given.push_back(rendererOption->text);
            options.*rendererOption->text = *v;
        } else if (name == "--size") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            if (!ParseSize(*v, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT, each from 1 to 16384: " + *v;
                return std::nullopt;
            }
            // Kept apart from the width and height, since a --size equal to the default could not
            // be told from no --size by the numbers.
            options.sizeGiven = true;
        } else if (name == "--mesh") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            // Goes to the surface chosen last, or to the scene's own mesh setting while no surface
            // has been chosen. The place of --mesh among the options therefore matters.
            if (!ReadMeshOption(
                    *v, options.surfaces.empty() ? options.mesh : options.surfaces.back().mesh,
                    error))
                return std::nullopt;
        } else if (name == "--surface") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            std::size_t number = 0;
            if (!ParseSurfaceNumber(*v, number)) {
                error = "--surface wants the number of a surface of the scene, from 1: " + *v;
                return std::nullopt;
            }
            // Whether the scene has such a surface is not known yet, as no file has been read;
            // GatherRenderInputs checks it. Choosing a number again adds a second entry, and as
            // entries are applied in order, the later one wins where both set the same thing.
            options.surfaces.push_back({});
            options.surfaces.back().number = number;
        } else if (name == "--add-surface") {
            if (!noValue()) return std::nullopt;
            // The entry is given no number, which GatherRenderInputs takes as a request to add a
            // surface.
            options.surfaces.push_back({});
        } else if (IsLookOption(name)) {
            // Before any --surface or --add-surface, for the first surface.
            if (options.surfaces.empty()) {
                // This opens an entry as --surface 1 would, so the surface texts and --mesh that
                // follow go to this entry too, until another surface is chosen.
                options.surfaces.push_back({});
                options.surfaces.back().number = 1;
            }
            SurfaceOptions& surface = options.surfaces.back();
            if (name == "--hide") {
                if (!noValue()) return std::nullopt;
                surface.hide = true;
                // Done with this argument: --hide takes no value, and the code below would take
                // the next argument for one.
                continue;
            }
            auto v = takeValue();
            if (!v) return std::nullopt;
            if (const std::optional<std::string> why = ReadLookOption(name, *v, surface)) {
                error = name + ": " + *why + ": " + *v;
                return std::nullopt;
            }
        } else if (name == "--threads") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            if (!ParseThreads(*v, options.threads)) {
                error = "--threads wants a whole number of threads from 1 to " +
                        std::to_string(kMostThreads) + ": " + *v;
                return std::nullopt;
            }
        } else if (name == "--timeout") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            if (!ParseTimeout(*v, options.timeout)) {
                error = "--timeout wants a number of seconds above 0: " + *v;
                return std::nullopt;
            }
        } else if (IsConstantOption(name)) {
            auto v = takeValue();
            // error is set on both ways out: by takeValue when the value is missing, and by
            // ReadConstantOption when it is bad.
            if (!v || !ReadConstantOption(name, *v, options.constants, error)) return std::nullopt;
        } else if (const OptionMatch view =
                       ParseViewOption(name, value, args, i, options.view, error);
                   view != OptionMatch::No) {
            // The view, colour and axes parsers are asked in turn. No passes the argument on to
            // the next test, Bad ends the parse, and any other answer means that the option has
            // been dealt with.
            if (view == OptionMatch::Bad) return std::nullopt;
        } else if (const OptionMatch colour =
                       ParseColourOption(name, value, args, i, options.colour, error);
                   colour != OptionMatch::No) {
            if (colour == OptionMatch::Bad) return std::nullopt;
        } else if (const OptionMatch axes =
                       ParseAxesOption(name, value, args, i, options.axes, error);
                   axes != OptionMatch::No) {
            if (axes == OptionMatch::Bad) return std::nullopt;
        } else {
            // Last in the chain, so an input named like one of the options above would not be
            // reached. The test for two dashes keeps a bare word such as fx from being taken for
            // --fx.
            const PassInput* found = name.rfind("--", 0) == 0
                                         ? FindPassInput(std::string_view(name).substr(2))
                                         : nullptr;
            if (!found) {
                error = "unknown argument: " + arg;
                return std::nullopt;
            }
            auto v = takeValue();
            if (!v) return std::nullopt;
            // A text of a surface goes to the surface that --surface or
            // --add-surface chose last; the scene's texts are the scene's.
            if (!options.surfaces.empty() && SurfaceTextOf(*found))
                options.surfaces.back().texts[RowOf(*found)] = *v;
            else
                options.texts[RowOf(*found)] = *v;
        }
    }
    // Checked before any drawing, so a command line with this mistake is refused while both files
    // are still untouched.
    if (const std::string same = SameFileTwice(options); !same.empty()) {
        error = same;
        return std::nullopt;
    }
    // Has to wait for the end of the loop, since --export-mesh may come after --thicken.
    if (options.thicken > 0 && options.exportMesh.empty()) {
        error = "--thicken needs --export-mesh FILE";
        return std::nullopt;
    }
    // --help and --version are complete without an output, and so is the desktop program, which
    // draws in its window.
    if (reader == OptionReader::Renderer && !options.help && !options.version &&
        !MakesSomething(options)) {
        error = "nothing to do: " + SomethingToMake();
        return std::nullopt;
    }
    return options;
}

// Builds the scene in layers, and a later layer wins: the first file, the scene's options, the
// further files, the options of single surfaces, and last the constants, view, colours and axes.
// Returns nothing, with error set, when a file cannot be read or a surface number is too high.
std::optional<RenderInputs> GatherRenderInputs(const RenderOptions& options, std::string& error) {
    RenderInputs gathered;
    bool fileHasTopBound = false;
    if (!options.surfaceFile.empty()) {
        PictureSize picture;
        const SurfaceReadResult read = ReadSurfaceOrPicture(options.surfaceFile, &picture);
        if (!read.texts) {
            error = read.error;
            return std::nullopt;
        }
        gathered.inputs = read.texts->inputs;
        // Notes where each text came from, as in "a.lps:12", so that a warning can point to the
        // line. An option that replaces the text later replaces this note as well.
        for (const PassInput& input : kPassInputs)
            if (read.texts->Has(input))
                gathered.origins[RowOf(input)] =
                    options.surfaceFile + ":" + std::to_string(read.texts->LineOf(input));
        // Asked now, while the file's own list of texts is at hand: after the copy, a y2 from the
        // file and the initial one look alike.
        fileHasTopBound = read.texts->Has(*FindPassInput("y2"));
        gathered.pictureWidth = picture.width;
        gathered.pictureHeight = picture.height;
    }
    if (options.mesh) gathered.inputs.settings.mesh = *options.mesh;
    // A thread count of 0 means that the option was not given, as ParseThreads refuses 0; the
    // setting then stays as it is.
    if (options.threads > 0) gathered.inputs.settings.threads = options.threads;
    bool boundReplaced = false;
    bool topBoundGiven = false;
    // Besides replacing texts, the loop notes which edges of the picture window the options
    // touched. The choice about the top bound at the end depends on it.
    for (const PassInput& input : kPassInputs) {
        const std::optional<std::string>& text = options.texts[RowOf(input)];
        if (!text) continue;
        gathered.inputs.*input.text = *text;
        gathered.origins[RowOf(input)] = std::string("--") + input.name;
        if (input.text == &PassInputs::Y2) topBoundGiven = true;
        if (input.text == &PassInputs::X1 || input.text == &PassInputs::X2 ||
            input.text == &PassInputs::Y1)
            boundReplaced = true;
    }
    // Must come before the loop over options.surfaces, whose numbers count the surfaces of all
    // files. The surfaces that --add-surface makes come after them for the same reason.
    if (std::optional<std::string> why =
            AppendSurfaceFiles(options.moreSurfaceFiles, gathered.inputs)) {
        error = *why;
        return std::nullopt;
    }
    PassInputs& scene = gathered.inputs;
    for (const SurfaceOptions& surfaceOptions : options.surfaces) {
        // A new surface starts from the first surface of a default PassInputs, not from a copy of
        // one already in the scene.
        if (surfaceOptions.number == 0) scene.more.push_back(PassInputs{}.Surface(0));
        // An added surface is the last one; a given number counts from 1 and the index from 0.
        // With three surfaces in the scene, --surface 3 is index 2, --surface 4 is index 3 and is
        // refused, and --add-surface makes a fourth at index 3. Entries are handled in order, so
        // --surface 4 works after that --add-surface.
        const std::size_t index =
            surfaceOptions.number == 0 ? scene.SurfaceCount() - 1 : surfaceOptions.number - 1;
        if (index >= scene.SurfaceCount()) {
            error =
                "--surface " + std::to_string(surfaceOptions.number) + ": the scene has " +
                (scene.SurfaceCount() == 1 ? std::string("one surface")
                                           : std::to_string(scene.SurfaceCount()) + " surfaces");
            return std::nullopt;
        }
        // The surface is taken out, changed and put back, so the first surface and the further
        // ones go through the same code wherever the scene keeps them.
        SceneSurface surface = scene.Surface(index);
        ApplySurfaceOptions(surfaceOptions, surface);
        scene.SetSurface(index, surface);
        // A text of the first surface from an option is told as one.
        if (index == 0)
            for (const PassInput& input : kPassInputs)
                if (surfaceOptions.texts[RowOf(input)])
                    gathered.origins[RowOf(input)] = std::string("--") + input.name;
    }
    // These come after the files and change only what was given, so that an option overrides the
    // setting of the first file.
    ApplyConstantOptions(options.constants, gathered.inputs.settings);
    ApplyViewOptions(options.view, gathered.inputs.settings);
    ApplyColourOptions(options.colour, gathered.inputs.settings);
    ApplyAxesOptions(options.axes, gathered.inputs.settings);
    // An option for y2 rules completion out. Otherwise y2 is completed when the file did not give
    // it or when another bound was replaced. A file with y2 and no options keeps its value; the
    // same file with --x1=-3 gets a new y2, as the old one belonged to the old window.
    gathered.completeTopBound = !topBoundGiven && (!fileHasTopBound || boundReplaced);
    return gathered;
}

// Collects a warning for each numeric text that is neither a valid number nor a formula with a
// value. It changes nothing, so the caller decides whether a warning is only printed or stops the
// run.
std::vector<NumberWarning> InvalidNumbers(const RenderInputs& inputs) {
    std::vector<NumberWarning> warnings;
    const PassInputs& scene = inputs.inputs;
    auto check = [&](const PassInput& input, const std::string& text, const std::string& origin) {
        if (IsValidNumber(text)) return;
        // Read with the scene's settings after the options were laid over them, so the reading
        // sees the same constants as the drawing will.
        const NumericReading reading = ReadNumericInput(text, scene.settings);
        if (reading.kind == NumericReading::Kind::Expression) return;
        // The warning keeps a pointer to the row of the table, not a copy, which is enough to name
        // the input later.
        warnings.push_back({&input, origin, text, reading.value, reading.fault});
    };
    for (const PassInput& input : kPassInputs) {
        if (!IsNumericInput(input)) continue;
        // This text is replaced before the pass reads it, so a warning about it would concern a
        // value that is not used.
        if (input.text == &PassInputs::Y2 && inputs.completeTopBound) continue;
        check(input, scene.*input.text, inputs.origins[RowOf(input)]);
    }
    // The limits of the scene's other shown surfaces, told by the surface.
    for (std::size_t k = 1; k < scene.SurfaceCount(); ++k) {
        // A scene that holds surface k alone, so that the member pointers of kPassInputs, which
        // reach the first surface's texts, can be used for it. A hidden surface is skipped, as it
        // is not drawn.
        const PassInputs one = scene.OneSurface(k);
        if (!one.look.shown) continue;
        for (const char* limit : {"r1", "r2", "s1", "s2"}) {
            const PassInput& input = *FindPassInput(limit);
            // No file line is kept for these surfaces, so the surface's name stands as the origin.
            check(input, one.*input.text, SurfaceName(scene, k));
        }
    }
    return warnings;
}

std::string NumberWarningText(const NumberWarning& warning, bool withValue) {
    std::string text = warning.origin;
    // An origin such as "--x1" names the input already. For a file's line or a surface the name is
    // added: the origin "a.lps:7" and the input x1 give "a.lps:7: x1", followed by the quoted
    // text.
    if (text.rfind("--", 0) != 0) text.append(": ").append(warning.input->name);
    text.append(" ").append(QuotedText(warning.text)).append(" is no valid number");
    // The fault is filled when the text was tried as a formula and stopped; otherwise the sentence
    // goes on without it.
    if (!warning.fault.empty()) text.append(", and as a formula it stops: ").append(warning.fault);
    if (withValue) text.append("; it is read as ").append(ShortestText(warning.value));
    return text;
}

// Works on a copy and leaves the gathered inputs as they are. The completed top bound depends on
// the width and height, so the same inputs can be used again for a picture of another size.
PassInputs PassInputsFor(const RenderInputs& inputs, TDraw3D& draw, int width, int height) {
    PassInputs texts = inputs.inputs;
    if (inputs.completeTopBound) texts.Y2 = CompleteTopBound(draw, texts, width, height);
    return texts;
}

std::string RenderUsage() {
    // The help is put together from fixed texts and from the tables of inputs and picture formats,
    // so those two parts follow their tables. The options written out in the fixed texts do not: a
    // new row in kRendererOptions needs its lines added by hand.
    std::string text = R"(Usage: linpersp-render [SURFACE...] [OPTIONS] -o FILE

Draws the parametric surface x(r,s), y(r,s), z(r,s) in central perspective,
exactly as the linpersp window draws it, and writes the picture to a file.

SURFACE, a surface file (.lps) given as the first argument, holds the
fourteen input texts; without it the texts are the control panel's initial
ones. A PNG or SVG picture that linpersp or linpersp-render wrote carries
the surface file it was drawn from, and may stand in its place; without
--size the picture is drawn at that picture's size. Each input option after
it replaces one text, taken as it would be typed into the control panel;
write --fx=TEXT for a text that begins with "-". A numeric text that is no
number may be a formula of constants, such as 2*pi or 360/7, read as its
value; any other is read as the window reads it, with a warning on standard
error.

A surface file may hold a scene of several surfaces. Several surface files
draw the surfaces of all of them in one picture: the view, the picture
window and the other settings are those of the first file.

Inputs:
)";
    for (const PassInput& input : kPassInputs) {
        std::string line = "  --" + std::string(input.name) + " TEXT";
        // Pads to the column where the descriptions begin: "  --fx TEXT" has 11 characters and
        // gets six spaces. resize also cuts, so a name of 8 letters leaves no gap and a longer one
        // would lose the end of TEXT.
        line.resize(17, ' ');
        line += input.description;
        if (input.text == &PassInputs::Y2)
            line += ". Unless this option or the\n"
                    "                 surface file gives it, it is completed from x1, x2 and\n"
                    "                 y1 so that the window has the picture's proportions,\n"
                    "                 and rounded to two decimals; an option for x1, x2 or\n"
                    "                 y1 completes a top bound from the file as well";
        else {
            // The other inputs show their initial text. y2 has the rule for its completion in that
            // place, because its initial text is not what a plain run uses.
            const std::string initial = std::string("default \"") + input.initialText + "\"";
            // A default that would reach past the 79th column goes on a line of its own.
            if (line.size() + 2 + initial.size() <= 79)
                line += "; " + initial;
            else
                line += ";\n                 " + initial;
        }
        text += line + "\n";
    }
    text += kMeshUsage;
    text += R"(
Surfaces of a scene (the options above of formulas, limits and mesh, like
those below, are for the first surface unless one of these chose another):
  --surface N    the options of a surface after it are for surface N of the
                 scene, counted from 1 over the files' surfaces in order
  --add-surface  adds a surface with the initial texts after the others; the
                 options of a surface after it are for it
  --front #rrggbb  colour of the surface's side that faces the eye
  --back #rrggbb   colour of its side that faces away
  --opacity X    from 0 (unseen) to 1 (opaque, the default)
  --name TEXT    the surface's name, the name of its object in an OBJ mesh
  --hide         the surface is not drawn nor exported
)";
    text += ConstantOptionsUsage();
    text += ViewOptionsUsage();
    text += ColourOptionsUsage();
    text += AxesOptionsUsage();
    // Joined from kImageEndings, so the help names the formats of that table in its order.
    std::string formats;
    for (const ImageEnding& ending : kImageEndings)
        formats +=
            std::string(formats.empty() ? "" : ", ") + ending.description + " for " + ending.ending;
    text += "\nOutput:\n  -o, --output FILE  write the picture: " + formats + "\n";
    // A raw string ends at the first closing bracket followed directly by a double quote, so the
    // help text must not contain that pair.
    text += R"(  --size WxH         picture size in pixels (default 500x500)
  --frames DIR       also write the picture after every layer, as the window
                     shows it while the pass draws, to DIR/layer-0001.png,
                     DIR/layer-0002.png, ... (DIR is created if missing, files
                     of the same names are replaced). Layers that draw nothing
                     add nothing to the picture: a run of them gives one
                     frame, so there may be fewer frames than layers
  --svg FILE         also write the drawing as SVG 1.1 vector graphics: the
                     faces the picture receives, neighbours of one colour
                     joined into one shape, and its edges as lines, in
                     drawing order
  --pdf FILE         also write the same drawing as a one-page PDF of the
                     picture's size (a pixel is a point)
  --eps FILE         also write the same drawing as Encapsulated PostScript
  --explain          print, for each formula, its token string and compiled
                     program (or the formula engine's message), and after the
                     pass where it stopped: "stopped in formula x at r = ...,
                     s = ...: MESSAGE" for an error in a formula
  --json             print one line: {"outcome": "ok"|"error"|"fault"|
                     "timeout"|"out of memory", "message": ..., "layers": N,
                     "quads": N};
                     after an error also "formula": "x"|"y"|"z"|null and
                     "r", "s" (numbers, or null) where it happened
  --save-surface FILE
                     write the fourteen texts as the pass read them (the
                     top bound as completed) to a surface file, from which
                     the same picture can be drawn again
  --strict           a numeric text that is no valid number, and an odd input
                     that is warned of, is a bad command line instead of a
                     warning
  --export-mesh FILE
                     also write the surface as a mesh: the points of the
                     parameter grid the pass evaluates, as Wavefront OBJ with
                     vertex normals (.obj), binary STL (.stl) or binary PLY
                     with shaded front and back colours (.ply). Points that
                     coincide (a closed surface's seam) become one vertex;
                     faces at undefined points are left out, with a warning.
                     Alone, without -o, --svg, --frames, --explain or
                     --save-surface, it draws no picture; --json then tells
                     of the mesh only
  --thicken W        with --export-mesh: a closed solid of thickness W, the
                     surface offset by W/2 to both sides along its normals,
                     with walls along its rim (for 3D printing); a warning
                     counts the edges where the surface allows no closed
                     solid, and --strict refuses to write it
  --threads N        draw the exact view on N threads (default: one a
                     processor core); the picture is the same for any N
  --timeout SECONDS  stop the pass when SECONDS (such as 10 or 0.5) have
                     passed, and write the picture as it stands; a mesh
                     export is then not written, an animation keeps the
                     frames drawn before
  -h, --help         show this text
  --version          show the program's version
)";
    text += AnimationOptionsUsage();
    // The statuses are repeated here as plain text. A change of a status in the code, such as
    // kTimeoutExitStatus, has to be made in these lines too.
    text += R"(
Each output is named once, and is a file or a device: a named pipe is
refused.

Exit status: 0 when the picture is complete; 3 when the pass stopped at an
error (the message goes to standard error, the picture as it stands is
written); 4 at an arithmetic fault (likewise); 2 for a bad command line or
a surface file that cannot be read; 5 when the time of --timeout ran out
(likewise); 1 when a file or the frames' directory cannot be written (every
other output is written all the same); 6 when memory runs out, or a picture
cannot fit in memory (refused before it is drawn; no picture is written).
)";
    return text;
}
