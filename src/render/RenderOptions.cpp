/*
 * Turns command line arguments into a RenderOptions, and holds the help text. ParseRenderOptions
 * splits an argument into name and value, tries the fixed options, and then looks the name up in a
 * table that ties the input options to fields of PassInputs. The input texts are stored as they
 * stand and not checked here. The first bad argument ends the parsing with error set.
 */
#include "render/RenderOptions.h"

#include <charconv>
#include <cstring>

namespace {

// Ties an option name to a member of PassInputs, so that a single branch of the parser can store
// any of the fourteen texts.
struct TextOption {
    const char* name;
    std::string PassInputs::*field;
};

// Names stand without the leading "--", which the lookup skips. A new input option needs a line
// here and one in RenderUsage.
const TextOption kTextOptions[] = {
    {"alpha", &PassInputs::Alfa}, {"beta", &PassInputs::Beta}, {"dist", &PassInputs::D},
    {"x1", &PassInputs::X1},      {"x2", &PassInputs::X2},     {"y1", &PassInputs::Y1},
    {"y2", &PassInputs::Y2},      {"r1", &PassInputs::R1},     {"r2", &PassInputs::R2},
    {"s1", &PassInputs::S1},      {"s2", &PassInputs::S2},     {"fx", &PassInputs::RovX},
    {"fy", &PassInputs::RovY},    {"fz", &PassInputs::RovZ},
};

// May change width and height even when it returns false; the caller then drops the options
// altogether.
bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Both numbers must use up their whole part. In "640x480" the first stops at the x and the
    // second at the end; "640x480x2" fails because the second stops at the next x, and "x480"
    // because the first part is empty.
    auto [p1, ec1] = std::from_chars(begin, begin + x, width);
    auto [p2, ec2] = std::from_chars(begin + x + 1, end, height);
    // Large enough to be useful, small enough that the surface always fits in memory.
    return ec1 == std::errc() && ec2 == std::errc() && p1 == begin + x && p2 == end && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

} // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error, OptionReader reader) {
    RenderOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first "=", so "--fx=a=b" gives the name "--fx" and the value "a=b". Short
        // options are not split: "-o=a.png" stays whole and ends as an unknown argument.
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
        }
        // Call this at most once per option, as it may move i on to the next argument.
        auto takeValue = [&]() -> std::optional<std::string> {
            // Tests whether a value was given, not whether it holds text: "--fx=" yields an empty
            // text and leaves the next argument alone.
            if (value) return value;
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it begins with. Moving i here keeps the loop
            // from reading the value as an option.
            return args[++i];
        };
        // Refuses forms such as "--json=1" instead of dropping the value silently.
        auto noValue = [&]() {
            if (value) {
                error = "option " + name + " takes no value";
                return false;
            }
            return true;
        };

        // Comes ahead of the branches below, so the desktop program gets this message even when
        // the option's value is missing. --help and the input options pass through.
        if (reader == OptionReader::Desktop &&
            (name == "--json" || name == "--explain" || name == "-o" || name == "--output" ||
             name == "--size" || name == "--frames" || name == "--svg")) {
            error = "option " + name + " is for linpersp-render only: linpersp draws in its" +
                    " window and writes no file";
            return std::nullopt;
        }
        if (name == "--help" || name == "-h") {
            if (!noValue()) return std::nullopt;
            // Parsing goes on after --help, so a bad argument later in the line is still an error.
            options.help = true;
        } else if (name == "--json") {
            if (!noValue()) return std::nullopt;
            options.json = true;
        } else if (name == "--explain") {
            if (!noValue()) return std::nullopt;
            options.explain = true;
        } else if (name == "-o" || name == "--output") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            options.output = *v;
        } else if (name == "--size") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            if (!ParseSize(*v, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT, each from 1 to 16384: " + *v;
                return std::nullopt;
            }
        } else if (name == "--frames") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            options.framesDir = *v;
        } else if (name == "--svg") {
            auto v = takeValue();
            if (!v) return std::nullopt;
            options.svgPath = *v;
        } else {
            const TextOption* found = nullptr;
            // Compares the whole rest of the name after "--", so a shortened "--alph" is not
            // accepted, and a bare word such as "alpha" is not looked up at all.
            if (name.rfind("--", 0) == 0)
                for (const TextOption& option : kTextOptions)
                    if (name.compare(2, std::string::npos, option.name) == 0) found = &option;
            if (!found) {
                error = "unknown argument: " + arg;
                return std::nullopt;
            }
            auto v = takeValue();
            if (!v) return std::nullopt;
            // An option given twice keeps the later text.
            options.inputs.*(found->field) = *v;
            // Set even when the text is empty, since what counts is that --y2 was given.
            if (found->field == &PassInputs::Y2) options.topBoundGiven = true;
        }
    }
    // --size and the inputs do not count as something to do. --help is let through because it
    // needs no output, and the desktop reader because it writes none.
    if (reader == OptionReader::Renderer && !options.help && options.output.empty() &&
        options.svgPath.empty() && options.framesDir.empty() && !options.json && !options.explain) {
        error = "nothing to do: give -o FILE (or --svg, --frames, --json, --explain)";
        return std::nullopt;
    }
    return options;
}

// The defaults and limits in this text are written by hand and have to be kept in step with
// RenderOptions, PassInputs and ParseSize. The USAGE delimiter is needed because the text itself
// contains a closing parenthesis followed by a quote, as in the default of --fx, which would end a
// plain raw string.
std::string RenderUsage() {
    return R"USAGE(Usage: linpersp-render [OPTIONS] -o FILE

Draws the parametric surface x(r,s), y(r,s), z(r,s) in central perspective,
exactly as the linpersp window draws it, and writes the picture to a file.

Each input option takes the text as it would be typed into the control panel;
write --fx=TEXT for a text that begins with "-". Defaults are the control
panel's initial texts.

Inputs:
  --fx TEXT      formula x(r,s)          (default "sin(r)*(4+2*cos(s))")
  --fy TEXT      formula y(r,s)          (default "cos(r)*(4+2*cos(s))")
  --fz TEXT      formula z(r,s)          (default "2*sin(s)")
  --r1 TEXT      lower limit of r        (default "0")
  --r2 TEXT      upper limit of r        (default "6.28")
  --s1 TEXT      lower limit of s        (default "3.14")
  --s2 TEXT      upper limit of s        (default "6.28")
  --alpha TEXT   horizontal angle, degrees (default "30")
  --beta TEXT    vertical angle, degrees   (default "25")
  --dist TEXT    distance of the eye from the origin (default "15")
  --x1 TEXT      picture window, left bound   (default "-7")
  --x2 TEXT      picture window, right bound  (default "7")
  --y1 TEXT      picture window, bottom bound (default "-6.5")
  --y2 TEXT      picture window, top bound; without it the top bound is
                 completed from x1, x2 and y1 so that the window has the
                 picture's proportions, and rounded to two decimals

Output:
  -o, --output FILE  write the picture: PNG for .png, binary PPM for .ppm
  --size WxH         picture size in pixels (default 500x500)
  --frames DIR       also write the picture after every layer, as the window
                     shows it while the pass draws, to DIR/layer-0001.png,
                     DIR/layer-0002.png, ... (DIR is created if missing, files
                     of the same names are replaced). Layers that draw nothing
                     add nothing to the picture: a run of them gives one
                     frame, so there may be fewer frames than layers
  --svg FILE         also write the drawing as SVG 1.1 vector graphics: every
                     triangle and edge the picture receives, in drawing order
  --explain          print, for each formula, its token string and compiled
                     program (or the formula engine's message), and after the
                     pass where it stopped: "stopped in formula x at r = ...,
                     s = ...: MESSAGE" for an error in a formula
  --json             print one line: {"outcome": "ok"|"error"|"fault",
                     "message": ..., "layers": N, "quads": N}
  -h, --help         show this text

Exit status: 0 when the picture is complete; 3 when the pass stopped at an
error (the message goes to standard error, the picture as it stands is
written); 4 at an arithmetic fault (likewise); 2 for a bad command line;
1 when a file or the frames' directory cannot be written (every other
output is written all the same).
)USAGE";
}
