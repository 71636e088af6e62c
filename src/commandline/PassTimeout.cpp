/*
 * Reads the time limit of a pass, words the messages for a run that it cut short, and measures it.
 * PassDeadline notes the steady clock at construction and Passed only compares, so the drawing
 * code has to ask it and stop by itself.
 */
#include "commandline/PassTimeout.h"
#include "core/NumberText.h"

#include "reports/FormulaExplain.h"

#include <charconv>
#include <cmath>

bool ParseTimeout(const std::string& text, double& seconds) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which isfinite refuses; "2s" fails because ptr stops
    // before the end. On failure seconds keeps its old value.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || !(value > 0.0)) return false;
    seconds = value;
    return true;
}

std::string TimeoutMessage(double seconds) {
    return "time ran out after " + ShortestText(seconds) +
           " s (--timeout); the picture is as far as the pass got";
}

std::string AnimationTimeoutMessage(double seconds, int framesWritten, int frames) {
    return "time ran out after " + ShortestText(seconds) + " s (--timeout); " +
           std::to_string(framesWritten) + " of " + std::to_string(frames) + " frames written";
}

std::string OutputTimeoutMessage(double seconds, const std::string& path) {
    return "time ran out after " + ShortestText(seconds) + " s (--timeout); " + path +
           " was not written";
}

PassDeadline::PassDeadline(double seconds)
    : seconds_(seconds), start_(std::chrono::steady_clock::now()) {}

// Elapsed time as a double, so that no limit is too large for the clock.
bool PassDeadline::Passed() const {
    if (seconds_ <= 0.0) return false;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    return elapsed.count() >= seconds_;
}
