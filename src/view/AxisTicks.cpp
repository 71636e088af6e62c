#include "view/AxisTicks.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kMostTicks = 8;

// 10 to the power k, exact for the powers a double holds exactly.
double PowerOfTen(int k) {
    double power = 1.0;
    for (int n = 0; n < (k < 0 ? -k : k); ++n)
        power *= 10.0;
    return power;
}

} // namespace

std::vector<double> AxisTicks(double lo, double hi) {
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo))
        return {lo};
    // The finest step of 1, 2 or 5 times a power of ten that gives no more
    // than kMostTicks ticks. The next finer step is at most 2.5 times finer
    // and gives more, so this one gives at least three, mostly four or more.
    const int top = static_cast<int>(std::floor(std::log10(hi - lo)));
    for (int k = top - 2; k <= top + 1; ++k) {
        for (const int mantissa : {1, 2, 5}) {
            // A tick is n * mantissa * 10^k, worked out as a product or a
            // quotient of whole numbers, so that 0.0015 is read as 0.0015.
            const double power = PowerOfTen(k);
            auto tick = [&](double n) {
                return k < 0 ? n * mantissa / power : n * mantissa * power;
            };
            const double step = k < 0 ? mantissa / power : mantissa * power;
            const double first = std::ceil(lo / step), last = std::floor(hi / step);
            if (last - first + 1 > kMostTicks) continue;
            std::vector<double> ticks;
            for (double n = first; n <= last; ++n) {
                const double value = tick(n);
                if (value >= lo && value <= hi) ticks.push_back(value);
            }
            if (!ticks.empty()) return ticks;
        }
    }
    return {lo};
}

std::string TickText(double value) {
    if (value == 0) value = 0; // no "-0"
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::vector<std::string> TickTexts(const std::vector<double>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    bool exponent = false;
    for (const double value : values) {
        texts.push_back(TickText(value));
        exponent = exponent || texts.back().find('e') != std::string::npos;
    }
    if (!exponent) return texts;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (values[k] == 0) continue;
        char text[32];
        const auto end =
            std::to_chars(text, text + sizeof text, values[k], std::chars_format::scientific);
        texts[k].assign(text, end.ptr);
    }
    return texts;
}
