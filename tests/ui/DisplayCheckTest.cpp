// Starting without a display: a clear line and status 1, not Qt's abort.
#include "ui/DisplayCheck.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Judges from three strings whether windows can open and whether they can be seen, with tables
// over HasDisplay and ShowsWindows, then with real arguments through ReadDisplayEnvironment. The
// last test starts the built program in a stripped environment and checks how it ends and what it
// prints. In the tables the platform decides which variable counts: xcb needs DISPLAY, wayland
// needs WAYLAND_DISPLAY, offscreen needs neither.
TEST(DisplayCheck, IsFoundWhereTheChosenPlatformCanOpenWindows) {
    struct Case {
        DisplayEnvironment env; // DISPLAY, WAYLAND_DISPLAY, platform
        bool usable;
    };
    // Options after a colon do not count, so xcb:nomitshm is judged as xcb. In a list such as
    // wayland;xcb one platform that can start is enough.
    const Case cases[] = {
        {{"", "", ""}, false},
        {{":0", "", ""}, true},
        {{"", "wayland-0", ""}, true},
        {{"", "", "offscreen"}, true},
        {{"", "", "minimal"}, true},
        {{"", "wayland-0", "xcb"}, false},
        {{":1", "", "xcb:nomitshm"}, true},
        {{":0", "", "wayland"}, false},
        {{":0", "", "wayland;xcb"}, true},
        {{"", "", "wayland;xcb"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("DISPLAY=" + c.env.display + " WAYLAND_DISPLAY=" + c.env.waylandDisplay +
                     " platform=" + c.env.platform);
        EXPECT_EQ(HasDisplay(c.env), c.usable);
    }
}

TEST(DisplayCheck, OnlyADisplayThatShowsTheWindowsGetsAMessageBox) {
    struct Case {
        DisplayEnvironment env; // DISPLAY, WAYLAND_DISPLAY, platform
        bool shows;
    };
    // The offscreen platform opens windows nobody sees: usable in the table above, but no message
    // box here, even with DISPLAY set.
    const Case cases[] = {
        {{":0", "", ""}, true},
        {{"", "wayland-0", ""}, true},
        {{":0", "", "xcb"}, true},
        {{"", "", "vnc"}, true},
        {{":0", "", "offscreen"}, false},
        {{"", "", "minimal"}, false},
        {{"", "", "offscreen;xcb"}, false},
        {{"", "", ""}, false},
        {{"", "", "xcb"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("DISPLAY=" + c.env.display + " platform=" + c.env.platform);
        EXPECT_EQ(ShowsWindows(c.env), c.shows);
    }
}

TEST(DisplayCheck, APlatformArgumentWinsOverTheEnvironment) {
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    char program[] = "linpersp", flag[] = "-platform", name[] = "offscreen";
    char* argv[] = {program, flag, name, nullptr};
    const DisplayEnvironment env = ReadDisplayEnvironment(3, argv);
    qputenv("QT_QPA_PLATFORM", saved);
    EXPECT_EQ(env.platform, "offscreen");
}

TEST(DisplayCheck, TheProgramWithoutADisplaySaysSoInOneLineAndEndsWithStatus1) {
    // Built up from nothing, so no display variable or platform choice of the test's own session
    // reaches the program.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LINPERSP_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    // An abort would show here as CrashExit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("xvfb-run"))) << err.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

} // namespace
