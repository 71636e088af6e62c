/*
 * Looks up user constants by name and converts their values and ranges between text and numbers.
 * The reading functions write their results only on success.
 */
#include "render/UserConstants.h"

#include <charconv>
#include <cmath>

const UserConstant* FindUserConstant(std::string_view name) {
    for (const UserConstant& constant : kUserConstants)
        if (name == constant.name) return &constant;
    return nullptr;
}

// Works by pointer difference, so constant must be an element of kUserConstants itself, not a
// copy.
std::size_t ConstantRow(const UserConstant& constant) {
    return static_cast<std::size_t>(&constant - kUserConstants);
}

bool ReadConstantNumber(std::string_view text, double& value) {
    // from_chars takes "inf", "nan" and hexadecimal-free forms such as ".5";
    // only plain decimal numbers are wanted.
    if (text.empty()) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return false;
    if (text.front() == '+') return false;
    double read = 0.0;
    // The whole text must be used up: "1-2" passes the character test, but reading stops after
    // "1". "1e999" is reported as out of range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

std::string ConstantNumberText(double value) {
    // The shortest form of a double that reads back to the same value fits in 32 characters;
    // to_chars adds no terminating zero, hence the end pointer.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool ReadConstantRange(std::string_view text, double& from, double& to) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    double first = 0.0;
    double last = 0.0;
    // "0:1:2" fails because the second part is "1:2"; "2:2" fails because the bounds must differ.
    if (!ReadConstantNumber(text.substr(0, colon), first) ||
        !ReadConstantNumber(text.substr(colon + 1), last) || !(first < last))
        return false;
    from = first;
    to = last;
    return true;
}

std::string ConstantRangeText(double from, double to) {
    return ConstantNumberText(from) + ":" + ConstantNumberText(to);
}
