/*
 * Fetches the value of a command-line option from its inline text, even an empty one, or from the
 * next argument, whatever that looks like.
 */
#include "surfacefiles/OptionValue.h"

std::optional<std::string> TakeOptionValue(const std::string& name,
                                           const std::optional<std::string>& inlineValue,
                                           const std::vector<std::string>& args, std::size_t& i,
                                           std::string& error) {
    if (inlineValue) return inlineValue;
    if (i + 1 < args.size()) return args[++i];
    error = "option " + name + " needs a value";
    return std::nullopt;
}
