// The Start button's drawing pass as the control panel runs it: what it
// draws, the error boxes, faults, and a pass started from inside another.
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

void SetText(TControl_Panel& panel, const char* edit, const QString& text) {
    auto* e = panel.findChild<QLineEdit*>(QString::fromLatin1(edit));
    ASSERT_NE(e, nullptr) << edit;
    e->setText(text);
}

TEST(Drawing, StartWithTheInitialTextsDrawsWhatTheRendererDraws) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ppm = dir.filePath(QStringLiteral("torus.ppm"));
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), {QStringLiteral("-o"), ppm});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    int width = 0, height = 0;
    const std::vector<std::uint8_t> expected = ReadPpmAsBgr(ppm, width, height);
    ASSERT_EQ(width, 500);
    ASSERT_EQ(height, 500);

    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    MessageBoxWatcher watcher;
    panel.Start_Button->click();

    EXPECT_TRUE(watcher.boxes.empty());
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == expected);
}

TEST(Drawing, AnErrorShowsItsMessageInAnErrorBoxAndLeavesThePictureCleared) {
    // Inputs that end the pass at an error box, before anything is drawn.
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, QString>> edits;
        QString message;
    };
    const Case cases[] = {
        {"x does not compile", {{"EditRovX", "sin(r"}}, "Chybny vyraz"},
        {"a bad number in z", {{"EditRovZ", "1.2.3*s"}}, "Chybne cislo"},
        // The first failure ends the pass: y is never compiled.
        {"x and y bad", {{"EditRovX", "sin(r"}, {"EditRovY", "1.2.3"}}, "Chybny vyraz"},
        // A character outside ASCII is rejected, not read as something else.
        {"non-ASCII letter", {{"EditRovY", QStringLiteral("2*\u03c0")}}, "Chybny vyraz"},
        {"non-ASCII digit", {{"EditRovY", QStringLiteral("\uff12*r")}}, "Chybny vyraz"},
        // The first layer stops at its first point with the evaluator's text.
        {"logarithm of 0",
         {{"EditRovX", "ln(r)"}},
         QStringLiteral("Nepřípustný argument logaritmu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        for (const auto& [edit, text] : c.edits)
            SetText(panel, edit, text);
        MessageBoxWatcher watcher;

        panel.Start_Button->click();

        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].text, c.message);
        EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(watcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_TRUE(AllPixels(viewer.Draw3D->State().Surface, PassColor::Background));
    }
}

TEST(Drawing, AFaultShowsItsTextAndALaterStartWorks) {
    // Inputs that raise an arithmetic fault in the pass.
    struct Case {
        const char* edit;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"EditX1", "7", "Floating point division by zero"},   // x1 = x2
        {"EditY1", "7.5", "Floating point division by zero"}, // y1 = y2
        {"EditD", "1e400", "Floating point overflow"},
        {"EditRovZ", "exp(1000*s)", "Floating point overflow"},
    };
    const std::vector<std::uint8_t> reference = ReferencePicture(PassInputs{});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " = " + c.text);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        const QString original = panel.findChild<QLineEdit*>(QString::fromLatin1(c.edit))->text();
        SetText(panel, c.edit, QString::fromLatin1(c.text));
        MessageBoxWatcher watcher;

        panel.Start_Button->click();
        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].text.toStdString(), c.message);
        EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::Critical);

        SetText(panel, c.edit, original);
        panel.Start_Button->click();
        EXPECT_EQ(watcher.boxes.size(), 1u);
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == reference);
    }
}

TEST(Drawing, StartClickedDuringAPassRunsAWholePassNestedInIt) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    MessageBoxWatcher watcher;
    bool outerRunning = false;
    bool nestedStartedInside = false;
    bool nestedReturned = false;
    // Delivered by the first layer's event processing.
    QTimer::singleShot(0, &panel, [&] {
        nestedStartedInside = outerRunning;
        panel.Start_Button->click();
        nestedReturned = true;
    });
    outerRunning = true;
    panel.Start_Button->click();
    outerRunning = false;

    EXPECT_TRUE(nestedStartedInside);
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(watcher.boxes.empty());
    // The outer pass went on to its end over the nested one's picture.
    EXPECT_GT(viewer.Draw3D->State().ParR.Value, 6.28);
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == ReferencePicture(PassInputs{}));
}

} // namespace
