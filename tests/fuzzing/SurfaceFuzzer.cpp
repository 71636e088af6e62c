// Any bytes as a surface file.
//
// What must hold for every input:
// - the reader gives the texts or one message, never both, and the message
//   is one line that starts with the file's name;
// - texts it accepts are written again, unless they are too long together,
//   and what is written reads back to the same texts, with every name given;
// - written bytes are what the writer makes of the texts read back from
//   them: writing is a fixed point after one round.
#include "FuzzCheck.h"

#include "surfacefiles/SurfaceFile.h"

#include <optional>
#include <string>
#include <string_view>

using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SurfaceReadResult read = ParseSurfaceFile(bytes, "fuzz.lps");
    if (!read.texts) {
        Require(!read.error.empty(), "refused without a message", bytes);
        Require(read.error.rfind("fuzz.lps:", 0) == 0, "message without the file's name",
                read.error);
        Require(read.error.find('\n') == std::string::npos, "message of more than one line",
                read.error);
        return 0;
    }
    Require(read.error.empty(), "accepted with a message", read.error);

    std::string error;
    const std::optional<std::string> written = SurfaceFileBytes(read.texts->inputs, error);
    if (!written) {
        Require(error == "the texts are too long for a surface file (more than 64 KiB)",
                "accepted texts that cannot be written", error);
        return 0;
    }
    const SurfaceReadResult again = ParseSurfaceFile(*written, "fuzz.lps");
    Require(again.texts.has_value(), "written file refused", again.error);
    Require(again.texts->inputs == read.texts->inputs, "texts change when written and read", bytes);
    for (const PassInput& input : kPassInputs)
        Require(again.texts->Has(input), "written file lacks a name", input.name);
    const std::optional<std::string> rewritten = SurfaceFileBytes(again.texts->inputs, error);
    Require(rewritten == written, "writing again gives other bytes", bytes);
    return 0;
}
