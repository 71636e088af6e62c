// The command line of the desktop program: the input options fill the edits
// and draw at once; options of the renderer's output and bad options end the
// program with status 2 and a one-line message.
#include "ui/StartArguments.h"
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"

#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const PassInputs& i) {
    return {i.X1, i.X2,   i.Y1,   i.Y2,   i.R1,   i.R2,   i.S1,
            i.S2, i.RovX, i.RovY, i.RovZ, i.Alfa, i.Beta, i.D};
}

TEST(StartArguments, InputOptionsAskToDrawAndTheRenderersOutputOptionsAreRefused) {
    std::string error;
    const auto none = ParseStartArguments({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->draw);
    EXPECT_EQ(Texts(none->inputs), Texts(PassInputs{}));

    const auto some = ParseStartArguments({"--fx", "r", "--alpha=-40", "--y1", "-3"}, error);
    ASSERT_TRUE(some) << error;
    EXPECT_TRUE(some->draw);
    EXPECT_FALSE(some->topBoundGiven);
    PassInputs expected;
    expected.RovX = "r";
    expected.Alfa = "-40";
    expected.Y1 = "-3";
    EXPECT_EQ(Texts(some->inputs), Texts(expected));

    const auto top = ParseStartArguments({"--y2", "3"}, error);
    ASSERT_TRUE(top) << error;
    EXPECT_TRUE(top->topBoundGiven);
    EXPECT_EQ(top->inputs.Y2, "3");

    const auto help = ParseStartArguments({"--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    EXPECT_FALSE(help->draw);

    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    const Bad bad[] = {
        {{"-o", "x.png"}, "option -o is for linpersp-render only"},
        {{"--output=x.png"}, "option --output is for linpersp-render only"},
        {{"--svg", "x.svg"}, "option --svg is for linpersp-render only"},
        {{"--size", "9x9"}, "option --size is for linpersp-render only"},
        {{"--frames", "d"}, "option --frames is for linpersp-render only"},
        {{"--fx", "r", "--json"}, "option --json is for linpersp-render only"},
        {{"--explain"}, "option --explain is for linpersp-render only"},
        {{"--fx"}, "option --fx needs a value"},
        {{"--bogus", "1"}, "unknown argument: --bogus"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.args[0]);
        error.clear();
        EXPECT_FALSE(ParseStartArguments(b.args, error));
        EXPECT_EQ(error.substr(0, b.error.size()), b.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(StartArguments, TheWindowDrawsWhatTheRendererDrawsForTheSameOptions) {
    const std::vector<std::string> args = {
        "--fx",   "r",       "--fy",    "s",    "--fz",    "(r*r-s*s)/3", "--r1=-3", "--r2",
        "3",      "--s1=-3", "--s2",    "3",    "--alpha", "120",         "--beta",  "35",
        "--dist", "20",      "--x1=-7", "--x2", "7",       "--y1=-7"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ppm = dir.filePath(QStringLiteral("saddle.ppm"));
    QStringList renderArgs;
    for (const std::string& arg : args)
        renderArgs.append(QString::fromStdString(arg));
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), renderArgs << QStringLiteral("-o") << ppm);
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    int width = 0, height = 0;
    const std::vector<std::uint8_t> expected = ReadPpmAsBgr(ppm, width, height);
    ASSERT_EQ(width, 500);

    std::string error;
    const auto request = ParseStartArguments(args, error);
    ASSERT_TRUE(request) << error;
    TControl_Panel panel;
    MessageBoxWatcher boxes;
    ApplyStartRequest(panel, *request);
    // The edits are filled at once, the top bound completed for the window.
    EXPECT_EQ(panel.EditRovZ->text(), QStringLiteral("(r*r-s*s)/3"));
    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("7.00"));
    EXPECT_EQ(panel.EditR1->text(), QStringLiteral("-3"));
    // The pass starts as soon as the message loop runs.
    EXPECT_FALSE(panel.DrawnInputs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.DrawnInputs && !panel.Drawing(); }));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(PictureBytes(panel.Draw3D->State.Surface) == expected);
}

TEST(StartArguments, ABadCommandLineEndsWithStatus2AndItsMessageOnStandardError) {
    QTemporaryDir runtime; // keeps Qt's own warnings about it off standard error
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("--svg"), QStringLiteral("x.svg")},
         "linpersp: option --svg is for linpersp-render only"},
        {{QStringLiteral("--fx")}, "linpersp: option --fx needs a value"},
        {{QStringLiteral("--alpha"), QStringLiteral("30"), QStringLiteral("-x")},
         "linpersp: unknown argument: -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(LINPERSP_PROGRAM), c.args);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2);
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }

    QProcess help;
    help.setProcessEnvironment(env);
    help.start(QStringLiteral(LINPERSP_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().startsWith("Usage: linpersp "));
}

} // namespace
