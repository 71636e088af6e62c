// Whether the desktop program has anywhere to show its windows.
//
// Without a display Qt aborts with a message about platform plugins, which
// tells a user little; the program checks first and says what to do.
#pragma once

#include <string>

struct DisplayEnvironment {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string platform;       // QT_QPA_PLATFORM, or the value of a -platform argument
};

// Reads the environment and the command line as Qt will; a -platform
// argument wins over QT_QPA_PLATFORM.
DisplayEnvironment ReadDisplayEnvironment(int argc, char** argv);

// True when the platform Qt will use can open windows: an X or Wayland
// display is named, or the platform draws without one (offscreen, minimal,
// framebuffer, VNC). An unknown platform is left for Qt to judge.
bool HasDisplay(const DisplayEnvironment& env);

// True when the windows can be seen: there is a display as HasDisplay says,
// and the platform is not one that draws into memory only (offscreen,
// minimal). A message box is worth showing only then.
bool ShowsWindows(const DisplayEnvironment& env);

// The one line printed when there is no display.
std::string NoDisplayMessage(const std::string& program);
