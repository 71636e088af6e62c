#include "surfacefiles/UserConstants.h"

#include <algorithm>
#include <charconv>
#include <cmath>

const UserConstant* FindUserConstant(std::string_view name) {
    for (const UserConstant& constant : kUserConstants)
        if (name == constant.name) return &constant;
    return nullptr;
}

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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

std::string ConstantNumberText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

double ConstantBetween(double from, double to, double fraction) {
    if (!(fraction > 0.0)) return from;
    if (fraction >= 1.0) return to;
    // Each term is at most the larger end; the sum can round past it, never
    // past the largest double by more than a rounding, which the clamp takes.
    const double value = from * (1.0 - fraction) + to * fraction;
    return std::clamp(value, std::min(from, to), std::max(from, to));
}

double ConstantFraction(double from, double to, double value) {
    double offset = value - from;
    double span = to - from;
    if (!std::isfinite(offset) || !std::isfinite(span)) {
        // Halves cannot overflow, and the ratio stays the same.
        offset = value / 2 - from / 2;
        span = to / 2 - from / 2;
    }
    if (span == 0.0) return 0.0;
    return offset / span;
}

double ShortestConstantNear(double value, double tolerance) {
    for (int digits = 1; digits < 17; ++digits) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        double read = 0.0;
        const auto [end, error] = std::from_chars(text, written.ptr, read);
        // A text that rounds past the largest double is no number.
        if (error != std::errc() || end != written.ptr || !std::isfinite(read)) continue;
        if (std::abs(read - value) <= tolerance) return read;
    }
    return value;
}

bool ReadConstantRange(std::string_view text, double& from, double& to) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    double first = 0.0;
    double last = 0.0;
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
