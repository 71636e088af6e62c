// Random typing and clicking: whatever is typed, and however often Start is
// pressed or the picture dragged, wheeled and keyed (also while a pass is
// drawing, and Start while the mouse is held), every pass ends with a picture, an error box or a
// fault box, and the program goes on answering.
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/Viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Pieces a hurried user might type, good and bad.
const char* const kPieces[] = {
    "r",      "s",    "x",    "pi",      "2",    "0",     "-",       "+",       "*",
    "/",      "^",    "(",    ")",       "sin(", "cos(",  "tan(",    "ln(",     "sqrt(",
    "fa(",    "exp(", "abs(", "arcsin(", "1e",   ".",     ",",       " ",       "1000",
    "0.0001", "e",    "é",    "π",       "\t",   "1e400", "-0",      "99",      "3.14",
    "6.28",   "-6.5", "7",    "15",      "30",   "90",    "180",     "270",     "0.5",
    "abc",    ";",    "%",    "$",       "\xc8", "sqr(",  "arccos(", "arctan(", "123456789"};

QString RandomText(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(0, 6);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string text;
    for (int i = count(rng); i > 0; --i)
        text += kPieces[piece(rng)];
    return QString::fromUtf8(text);
}

// A drag, a wheel turn or a key press in the view window, at random.
void Navigate(Viewer& viewer, std::mt19937& rng) {
    SurfaceImage& image = *viewer.Draw3D->Image;
    std::uniform_int_distribution<int> coordinate(-50, 550);
    auto point = [&] { return QPoint(coordinate(rng), coordinate(rng)); };
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    case 0: {
        SendMouse(image, QEvent::MouseButtonPress, point());
        for (int i = std::uniform_int_distribution<int>(1, 8)(rng); i > 0; --i) {
            SendMouse(image, QEvent::MouseMove, point());
            if (std::bernoulli_distribution(0.3)(rng)) QCoreApplication::processEvents();
        }
        SendMouse(image, QEvent::MouseButtonRelease, point());
        break;
    }
    case 1: {
        const int notches[] = {-240, -120, -30, 120, 360};
        const int delta = notches[std::uniform_int_distribution<std::size_t>(0, 4)(rng)];
        SendWheel(image, point(), delta,
                  std::bernoulli_distribution(0.3)(rng) ? Qt::ControlModifier : Qt::NoModifier);
        break;
    }
    default: {
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down,
                                Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Home, Qt::Key_A};
        QTest::keyClick(viewer.Draw3D.get(),
                        keys[std::uniform_int_distribution<std::size_t>(0, 7)(rng)]);
        break;
    }
    }
}

TEST(Monkey, RandomTextsAndClicksLeaveTheProgramWorking) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    MessageBoxWatcher watcher;
    std::mt19937 rng(20261216);
    // Its own generator: how often the timer fires depends on the machine,
    // and must not change the texts typed.
    std::mt19937 clickRng(7);
    // And one for the mouse and keys in the view window.
    std::mt19937 navigateRng(11);
    QLineEdit* const edits[] = {panel.EditAlfa, panel.EditBeta, panel.EditD,    panel.EditX1,
                                panel.EditX2,   panel.EditY1,   panel.EditR1,   panel.EditR2,
                                panel.EditS1,   panel.EditS2,   panel.EditRovX, panel.EditRovY,
                                panel.EditRovZ};
    std::uniform_int_distribution<std::size_t> pickEdit(0, std::size(edits) - 1);
    std::bernoulli_distribution keepDefault(0.6);

    // Start pressed again from inside a pass now and then, a few levels deep.
    int depth = 0;
    int nested = 0;
    int navigatedInside = 0;
    int startedDuringDrag = 0;
    QTimer clicker;
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // A modal error box keeps the user away from the panel.
        if (QApplication::activeModalWidget()) return;
        if (depth < 3 && viewer.Draw3D->Dragging() && std::bernoulli_distribution(0.3)(clickRng)) {
            // Start while the mouse turns the picture.
            ++depth;
            ++startedDuringDrag;
            panel.Start_Button->click();
            --depth;
        } else if (depth < 3 && std::bernoulli_distribution(0.02)(clickRng)) {
            ++depth;
            ++nested;
            panel.Start_Button->click();
            --depth;
        } else if (depth < 3 && std::bernoulli_distribution(0.02)(clickRng)) {
            ++depth;
            ++navigatedInside;
            Navigate(viewer, navigateRng);
            --depth;
        }
    });
    clicker.start();

    const int rounds = 150;
    for (int round = 0; round < rounds; ++round) {
        for (QLineEdit* edit : edits)
            if (!keepDefault(rng)) edit->setText(RandomText(rng));
        // The bound completion runs as focus leaves a bound edit.
        if (round % 5 == 0) panel.SetY2();
        edits[pickEdit(rng)]->setText(RandomText(rng));
        panel.Start_Button->click();
        QCoreApplication::processEvents();
        Navigate(viewer, navigateRng);
        if (round % 4 == 0) Settle(viewer);
        // Put the inputs back now and then, so that real surfaces are drawn too.
        if (round % 3 == 0) {
            const PassInputs defaults;
            panel.EditRovX->setText(QString::fromStdString(defaults.RovX));
            panel.EditRovY->setText(QString::fromStdString(defaults.RovY));
            panel.EditRovZ->setText(QString::fromStdString(defaults.RovZ));
        }
    }
    Settle(viewer);
    clicker.stop();
    EXPECT_GT(nested, 0);
    EXPECT_GT(navigatedInside, 0);
    EXPECT_GT(startedDuringDrag, 0);

    // Every box shown was one of the program's own.
    for (const auto& box : watcher.boxes) {
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_FALSE(box.text.isEmpty());
    }

    // Still answering: the initial texts draw the initial picture.
    const PassInputs defaults;
    QLineEdit* const all[] = {panel.EditX1,   panel.EditX2,   panel.EditY1,   panel.EditR1,
                              panel.EditR2,   panel.EditS1,   panel.EditS2,   panel.EditRovX,
                              panel.EditRovY, panel.EditRovZ, panel.EditAlfa, panel.EditBeta,
                              panel.EditD};
    const std::string* values[] = {&defaults.X1,   &defaults.X2,   &defaults.Y1,   &defaults.R1,
                                   &defaults.R2,   &defaults.S1,   &defaults.S2,   &defaults.RovX,
                                   &defaults.RovY, &defaults.RovZ, &defaults.Alfa, &defaults.Beta,
                                   &defaults.D};
    for (std::size_t i = 0; i < std::size(all); ++i)
        all[i]->setText(QString::fromStdString(*values[i]));
    panel.SetY2();
    EXPECT_EQ(panel.EditY2->text(), QStringLiteral("7.50"));
    const std::size_t boxesBefore = watcher.boxes.size();
    panel.Start_Button->click();
    Settle(viewer);
    EXPECT_EQ(watcher.boxes.size(), boxesBefore);
    EXPECT_EQ(viewer.Draw3D->Image->Surface(), &viewer.Draw3D->State().Surface);
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == ReferencePicture(defaults));
}

} // namespace
