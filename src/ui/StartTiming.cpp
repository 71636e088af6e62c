/*
 * Writes one line of clock readings per call to standard error, or does nothing when the variable
 * is unset.
 */
#include "ui/StartTiming.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void Append(std::string& line, long long value) {
    char digits[32];
    // A long long needs at most 20 characters, so the conversion cannot run out of room.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line += ' ';
    line.append(digits, end);
}

} // namespace

void ReportTiming(const char* what) {
    // Looked up on the first call only.
    static const bool enabled = std::getenv("LINPERSP_TIMING") != nullptr;
    if (!enabled) return;
    // Both clocks are read before the line is built.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::string line = "linpersp-timing ";
    line += what;
    Append(line, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    Append(line, static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
