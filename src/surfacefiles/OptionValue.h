// What the option readers of the command line share: whether an argument
// was one of theirs, and the value of an option that takes one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class OptionMatch { No, Taken, Bad };

// The value of the option `name`: the text after its '=' (inlineValue), or
// else the next argument, which moves i on. Without either, nothing, and
// error says so.
std::optional<std::string> TakeOptionValue(const std::string& name,
                                           const std::optional<std::string>& inlineValue,
                                           const std::vector<std::string>& args, std::size_t& i,
                                           std::string& error);
