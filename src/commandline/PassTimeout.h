// linpersp-render --timeout SECONDS: how long a pass may take before it
// stops and the picture is written as it stands.
#pragma once

#include <chrono>
#include <string>

// The exit status of a pass stopped by its timeout.
inline constexpr int kTimeoutExitStatus = 5;

// Reads SECONDS: a number above 0 and finite, such as "2" or "0.5".
bool ParseTimeout(const std::string& text, double& seconds);

// The line standard error, --json and --explain give for a pass stopped by
// the timeout.
std::string TimeoutMessage(double seconds);

// The line standard error gives for an animation stopped by the timeout,
// with the frames written before it.
std::string AnimationTimeoutMessage(double seconds, int framesWritten, int frames);

// The line for an output not written because the time ran out first.
std::string OutputTimeoutMessage(double seconds, const std::string& path);

// The time a pass has, counted from construction; 0 seconds for no limit.
class PassDeadline {
  public:
    explicit PassDeadline(double seconds);
    bool Passed() const;

  private:
    double seconds_;
    std::chrono::steady_clock::time_point start_;
};
