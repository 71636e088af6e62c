// The command line of the desktop program: the input options fill the edits
// and draw at once; options of the renderer's output and bad options end the
// program with status 2 and a one-line message.
#include "ui/StartArguments.h"
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes a file into the folder and returns its path as a command line has it.
std::string WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    // EXPECT_TRUE does not stop the helper, so if the file cannot be opened the failure is
    // recorded and the caller still gets a path.
    QFile file(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The QFile closes as it goes out of scope, which flushes the bytes, so the caller or a child
    // process can read the file straight away.
    return file.fileName().toStdString();
}

// Works on argument lists alone, without a window or a child process, so each rule of the parser
// is checked apart from its effect.
TEST(StartArguments, InputOptionsAskToDrawAndTheRenderersOutputOptionsAreRefused) {
    std::string error;
    // An empty command line is valid: a request comes back, but it asks for no drawing and holds
    // the default inputs.
    const auto none = ParseStartArguments({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->draw);
    EXPECT_TRUE(none->inputs == PassInputs{});

    // Covers both ways to give a value, as the next argument and after an equals sign. The values
    // -40 and -3 begin with a dash and must still be taken as values, not as options.
    const auto some = ParseStartArguments({"--fx", "r", "--alpha=-40", "--y1", "-3"}, error);
    ASSERT_TRUE(some) << error;
    EXPECT_TRUE(some->draw);
    EXPECT_TRUE(some->completeTopBound);
    // Starts from the defaults, so comparing the whole struct also shows that options not given
    // leave their inputs alone.
    PassInputs expected;
    expected.RovX = "r";
    expected.Alfa = "-40";
    expected.Y1 = "-3";
    EXPECT_TRUE(some->inputs == expected);

    // Giving --y2 turns the completion off, since the user has then chosen the top bound; the text
    // "3" is kept as typed.
    const auto top = ParseStartArguments({"--y2", "3"}, error);
    ASSERT_TRUE(top) << error;
    EXPECT_FALSE(top->completeTopBound);
    EXPECT_EQ(top->inputs.Y2, "3");

    const auto help = ParseStartArguments({"--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    EXPECT_FALSE(help->draw);

    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    // An option written with an equals sign is named in the message without its value, as
    // --output=x.png shows. In the --json case a good option comes first, and the whole line is
    // refused all the same.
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
        // Cleared so that the message of the previous case cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(ParseStartArguments(b.args, error));
        // Compares only the beginning, so the parser may add more to the message as long as it
        // stays on one line. An error shorter than the expected text compares unequal.
        EXPECT_EQ(error.substr(0, b.error.size()), b.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(StartArguments, TheFileGivesTheTextsAndOptionsReplaceSingleOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file =
        WriteFile(dir, "own.lps", "linpersp-surface 1\nfx=r\nfy=s\nfz=r*s\nx1=-4\ny2=4\n");
    PassInputs fromFile;
    fromFile.RovX = "r";
    fromFile.RovY = "s";
    fromFile.RovZ = "r*s";
    fromFile.X1 = "-4";
    fromFile.Y2 = "4";
    struct Case {
        std::vector<std::string> args;
        // Points to a member, so one loop can replace a different text in each case.
        std::string PassInputs::*changed; // the text an option replaces, or null
        std::string text;
        bool completeTopBound;
    };
    // The file sets y2=4, so by itself it needs no completion. Replacing z touches no bound and
    // leaves the flag false, while --y2 9 brings a top bound of its own. With --x2=5 the inputs
    // still hold the file's "4"; only the flag tells that it has to be worked out again.
    const Case cases[] = {
        {{file}, nullptr, "", false},
        {{file, "--fz", "1"}, &PassInputs::RovZ, "1", false},
        // A bound of the file replaced: its top bound no longer fits.
        {{file, "--x2=5"}, &PassInputs::X2, "5", true},
        {{file, "--y2", "9"}, &PassInputs::Y2, "9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::string error;
        const auto request = ParseStartArguments(c.args, error);
        ASSERT_TRUE(request) << error;
        EXPECT_TRUE(request->draw);
        PassInputs expected = fromFile;
        if (c.changed) expected.*c.changed = c.text;
        EXPECT_TRUE(request->inputs == expected);
        EXPECT_EQ(request->completeTopBound, c.completeTopBound);
    }

    // A file without a top bound has it completed.
    std::string error;
    const auto torus = ParseStartArguments({LINPERSP_EXAMPLES "/torus.lps"}, error);
    ASSERT_TRUE(torus) << error;
    EXPECT_TRUE(torus->completeTopBound);
    EXPECT_EQ(torus->inputs.RovZ, "1.5*sin(s)");

    // A file that is refused is a bad command line, with the reader's message.
    const std::string bad = WriteFile(dir, "bad.lps", "linpersp-surface 1\nfq=1\n");
    // The good option after the file does not rescue the line. The unknown name stands on the
    // second line of the file, hence the 2 after the path.
    EXPECT_FALSE(ParseStartArguments({bad, "--fx", "r"}, error));
    EXPECT_EQ(error, bad + ":2: unknown name 'fq'");
    const std::string missing = dir.filePath(QStringLiteral("missing.lps")).toStdString();
    EXPECT_FALSE(ParseStartArguments({missing}, error));
    // rfind with position 0 looks only at the start, so 0 means the message begins with this text;
    // what follows it is left open.
    EXPECT_EQ(error.rfind(missing + ": cannot read", 0), 0u) << error;
}

// One list of arguments goes both to the renderer's process and to the window, and the two
// pictures must agree byte for byte.
TEST(StartArguments, TheWindowDrawsWhatTheRendererDrawsForTheSameOptions) {
    // No --y2 is given, so the top bound has to be completed: x covers 14 units from -7 to 7, and
    // the same 14 units up from y1=-7 give the 7.00 checked below.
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
    // Stops here if the file could not be opened or its header was refused, because the width is
    // then still 0.
    ASSERT_EQ(width, 500);

    std::string error;
    const auto request = ParseStartArguments(args, error);
    ASSERT_TRUE(request) << error;
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    // Watches from before the request is applied, so a message box would be recorded and closed
    // instead of holding up the test.
    MessageBoxWatcher boxes;
    ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
    // The edits are filled at once, the top bound completed for the window.
    EXPECT_EQ(panel.EditRovZ->text(), QStringLiteral("(r*r-s*s)/3"));
    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("7.00"));
    EXPECT_EQ(panel.EditR1->text(), QStringLiteral("-3"));
    // The pass starts as soon as the message loop runs.
    EXPECT_FALSE(viewer.Runner->DrawnInputs());
    // Both conditions are needed: before the pass has begun nothing is being drawn either, and
    // only the drawn inputs tell that a pass has ended.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return viewer.Runner->DrawnInputs() && !viewer.Runner->Drawing(); }));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == expected);
}

// Starts the real program, because the exit status and the output streams can be seen only from
// outside the process.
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
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = QString::fromStdString(WriteFile(dir, "bad.lps", "linpersp-surface 2\n"));
    const std::string badLine = "linpersp: " + bad.toStdString() + ":1:";
    const Case cases[] = {
        {{bad}, badLine.c_str()},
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
        // Checked along with the code, since an exit code means nothing after a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2);
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        // Exactly one line end shows that the message is a single finished line and that nothing
        // else was written beside it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }

    // Help is no error: it ends with status 0 and goes to standard output, where the bad command
    // lines above must leave nothing.
    QProcess help;
    help.setProcessEnvironment(env);
    help.start(QStringLiteral(LINPERSP_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    const QByteArray usage = help.readAllStandardOutput();
    EXPECT_TRUE(usage.startsWith("Usage: linpersp "));
    // It reads in a terminal of 80 columns.
    for (const QByteArray& line : usage.split('\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
}

} // namespace
