#include "ui/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool PlatformUsable(std::string_view entry, const DisplayEnvironment& env) {
    // "name:option=value,...": only the name matters here.
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb") return !env.display.empty();
    if (name.starts_with("wayland")) return !env.waylandDisplay.empty();
    return !name.empty();
}

} // namespace

DisplayEnvironment ReadDisplayEnvironment(int argc, char** argv) {
    DisplayEnvironment env{Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("QT_QPA_PLATFORM")};
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform") env.platform = argv[++i];
    }
    return env;
}

bool HasDisplay(const DisplayEnvironment& env) {
    if (env.platform.empty()) return !env.display.empty() || !env.waylandDisplay.empty();
    // A list "first;second" is tried in order; one usable entry is enough.
    std::string_view rest = env.platform;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        if (PlatformUsable(rest.substr(0, end), env)) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

bool ShowsWindows(const DisplayEnvironment& env) {
    if (!HasDisplay(env)) return false;
    // Qt takes the first entry of a list that it can load; the display check
    // has found one usable entry, and the first one is what a list usually
    // means.
    const std::string_view platform = env.platform;
    const std::string_view name = platform.substr(0, platform.find_first_of(";:"));
    return name != "offscreen" && name != "minimal";
}

std::string NoDisplayMessage(const std::string& program) {
    return program + ": no display to open windows on; start it in a desktop session, or" +
           " under a virtual X server: xvfb-run " + program;
}
