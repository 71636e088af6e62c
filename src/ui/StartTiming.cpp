#include "ui/StartTiming.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

void ReportTiming(const char* what) {
    static const bool enabled = std::getenv("LINPERSP_TIMING") != nullptr;
    if (!enabled) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, ns).ptr;
    std::fprintf(stderr, "linpersp-timing %s %.*s\n", what, static_cast<int>(end - digits), digits);
    std::fflush(stderr);
}
