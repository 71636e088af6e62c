// Turning and zooming by hand in the view window: the texts written into the
// control panel, the pictures (always those Start draws from the texts),
// coalesced redraws, errors during a drag, and how all this meets Start, Exit
// and the layer-by-layer repaint.
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the two angles are replaced; the other texts keep the defaults of PassInputs, so a
// reference picture built from this differs from the initial view by the angles alone.
PassInputs WithAngles(const char* alfa, const char* beta) {
    PassInputs inputs;
    inputs.Alfa = alfa;
    inputs.Beta = beta;
    return inputs;
}

// The picture the view window shows, and the one that is its own (Ctrl+S
// saves it), are both Start's picture for the texts the edits hold.
void ExpectStartsPicture(Viewer& viewer) {
    // Call it after Settle, and only when no drag is going on: during a drag the image may show a
    // surface other than the window's own, and the pointer comparison below would fail even though
    // the pixels are right.
    ViewWindow& view = *viewer.Draw3D;
    // The expected picture comes from the texts as they stand now, so this helper cannot notice a
    // wrong angle or bound. Tests check the texts separately, against literals.
    const std::vector<std::uint8_t> expected = ReferencePicture(viewer.Model.Inputs());
    EXPECT_EQ(view.Image->Surface(), &view.State().Surface);
    EXPECT_TRUE(PictureBytes(view.State().Surface) == expected);
    EXPECT_FALSE(viewer.Draw3D->Message()->isVisible());
}

// Runs a whole drag from Start to release. Each move is checked twice: the texts straight after
// the event, since they are written at once, and the picture only after Settle, since redrawing is
// deferred.
TEST(Interaction, DraggingTurnsTheEyeAndEndsWithStartsPicture) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    SurfaceImage& image = *viewer.Draw3D->Image;
    MessageBoxWatcher watcher;
    panel.Start_Button->click();

    SendMouse(image, QEvent::MouseButtonPress, {250, 250});
    // Half a degree per pixel, measured from the press point and the angles held there, not from
    // the previous move. From 30 and 25, the point (230, 290) is 20 left and 40 down, giving 30 +
    // 10 = 40 and 25 + 20 = 45, although the move before it had left 20 and 20.
    const struct {
        QPoint to;
        const char* alfa;
        const char* beta;
    } steps[] = {{{251, 250}, "29.5", "25"},
                 {{270, 240}, "20", "20"},
                 {{230, 290}, "40", "45"},
                 {{131, 250}, "89.5", "25"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.alfa);
        SendMouse(image, QEvent::MouseMove, step.to);
        EXPECT_EQ(panel.EditAlfa->text(), step.alfa);
        EXPECT_EQ(panel.EditBeta->text(), step.beta);
        Settle(viewer);
        // While the mouse is held, the complete picture for the texts is shown,
        // drawn off the window's own picture.
        ASSERT_NE(image.Surface(), nullptr);
        EXPECT_TRUE(PictureBytes(*image.Surface()) == ReferencePicture(viewer.Model.Inputs()));
    }
    SendMouse(image, QEvent::MouseButtonRelease, {131, 250});
    Settle(viewer);
    EXPECT_TRUE(watcher.boxes.empty());
    ExpectStartsPicture(viewer);
    // The menu's SVG is made from the texts of the picture shown.
    ASSERT_TRUE(viewer.Runner->DrawnInputs());
    // DrawnInputs has to be tested before it is dereferenced, hence the ASSERT above; a plain
    // EXPECT would go on and read through an empty value.
    EXPECT_TRUE(*viewer.Runner->DrawnInputs() == viewer.Model.Inputs());

    // What Ctrl+S writes is that picture.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turned.png"));
    auto* menu = viewer.Draw3D->findChild<ViewMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->SavePicture(path));
    // The bytes are compared one for one with the reference, so the loaded file must first be
    // brought to the same layout of three bytes per pixel. A row is 500 pixels, that is 1500
    // bytes, and the rows are joined without any gap.
    const QImage saved = QImage(path).convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> read;
    for (int y = 0; y < saved.height(); ++y)
        read.insert(read.end(), saved.constScanLine(y), saved.constScanLine(y) + 1500);
    // The angles are literals here, not the model's current texts, so the saved file is tied to
    // the last step of the drag, 89.5 and 25.
    EXPECT_TRUE(read == ReferencePicture(WithAngles("89.5", "25")));

    // A click without a move changes nothing and draws nothing.
    const int passes = viewer.Runner->PreviewPasses();
    SendMouse(image, QEvent::MouseButtonPress, {10, 10});
    SendMouse(image, QEvent::MouseButtonRelease, {10, 10});
    Settle(viewer);
    // The count is compared with the one taken just before the click, because the drag above has
    // already caused passes of its own.
    EXPECT_EQ(viewer.Runner->PreviewPasses(), passes);
    EXPECT_EQ(panel.EditAlfa->text(), QStringLiteral("89.5"));

    // A release that never arrives: the next move without the button ends
    // the drag as a release there would.
    SendMouse(image, QEvent::MouseButtonPress, {100, 100});
    SendMouse(image, QEvent::MouseMove, {110, 100});
    SendMouse(image, QEvent::MouseMove, {120, 100}, Qt::NoButton);
    Settle(viewer);
    EXPECT_FALSE(viewer.Draw3D->Dragging());
    // The first move is 10 pixels right, 89.5 - 5 = 84.5. The move to 120 without the button would
    // have given 79.5, so the text also shows that the position of the ending event is not
    // applied.
    EXPECT_EQ(panel.EditAlfa->text(), QStringLiteral("84.5"));
    ExpectStartsPicture(viewer);
}

TEST(Interaction, TheWheelZoomsAboutTheCursorAndWithCtrlMovesTheEye) {
    const struct {
        QPoint at;
        int delta;
        Qt::KeyboardModifiers modifiers;
        const char *x1, *x2, *y1, *y2, *d;
        bool parallel = false; // where the distance does not scale the picture
    } cases[] = {
        {{250, 250}, 120, Qt::NoModifier, "-5.6", "5.6", "-5.1", "6.10", "15"},
        {{100, 400}, -120, Qt::NoModifier, "-7.7", "9.8", "-7.2", "10.30", "15"},
        {{0, 0}, 240, Qt::NoModifier, "-7", "1.96", "-1.46", "7.50", "15"},
        {{250, 250}, 120, Qt::ControlModifier, "-7", "7", "-6.5", "7.5", "12"},
        {{250, 250}, -120, Qt::ControlModifier, "-7", "7", "-6.5", "7.5", "18.75"},
        // In parallel projection Ctrl+wheel zooms about the centre, wherever the cursor is.
        {{0, 0}, 120, Qt::ControlModifier, "-5.6", "5.6", "-5.1", "6.10", "15", true},
        {{250, 250}, 120, Qt::NoModifier, "-5.6", "5.6", "-5.1", "6.10", "15", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y() << " " << c.delta);
        // A new viewer for each case, since every expected number is worked out from the initial
        // bounds and distance.
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        MessageBoxWatcher watcher;
        if (c.parallel) {
            // The settings are copied from the model and only the projection is changed, so the
            // remaining settings stay as they were.
            DrawSettings settings = viewer.Model.Inputs().settings;
            settings.projection = Projection::Parallel;
            viewer.Model.SetSettings(settings, InputModel::Step::Ends);
        }
        SendWheel(*viewer.Draw3D->Image, c.at, c.delta, c.modifiers);
        // The texts are compared as strings, so their form counts too: a zoom writes Y2 as 6.10 or
        // 7.50, while a change of distance alone leaves the initial 7.5 untouched.
        EXPECT_EQ(panel.EditX1->text(), c.x1);
        EXPECT_EQ(panel.EditX2->text(), c.x2);
        EXPECT_EQ(panel.EditY1->text(), c.y1);
        EXPECT_EQ(panel.EditY2->text(), c.y2);
        EXPECT_EQ(panel.EditD->text(), c.d);
        Settle(viewer);
        EXPECT_TRUE(watcher.boxes.empty());
        ExpectStartsPicture(viewer);
    }
}

// An arrow turns by 5 degrees; plus and minus zoom about the centre of the picture by 0.8 and
// 1.25. The vertical centre is 0.5, so minus gives 0.5 - 7 * 1.25 = -8.25 and 0.5 + 7 * 1.25 =
// 9.25.
TEST(Interaction, KeysTurnZoomAndGoHome) {
    const struct {
        Qt::Key key;
        const char *alfa, *beta, *x1, *x2, *y1, *y2;
    } cases[] = {
        {Qt::Key_Left, "35", "25", "-7", "7", "-6.5", "7.5"},
        {Qt::Key_Right, "25", "25", "-7", "7", "-6.5", "7.5"},
        {Qt::Key_Up, "30", "20", "-7", "7", "-6.5", "7.5"},
        {Qt::Key_Down, "30", "30", "-7", "7", "-6.5", "7.5"},
        {Qt::Key_Plus, "30", "25", "-5.6", "5.6", "-5.1", "6.10"},
        {Qt::Key_Minus, "30", "25", "-8.75", "8.75", "-8.25", "9.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        MessageBoxWatcher watcher;
        QTest::keyClick(viewer.Draw3D.get(), c.key);
        EXPECT_EQ(panel.EditAlfa->text(), c.alfa);
        EXPECT_EQ(panel.EditBeta->text(), c.beta);
        EXPECT_EQ(panel.EditX1->text(), c.x1);
        EXPECT_EQ(panel.EditX2->text(), c.x2);
        EXPECT_EQ(panel.EditY1->text(), c.y1);
        EXPECT_EQ(panel.EditY2->text(), c.y2);
        Settle(viewer);
        EXPECT_TRUE(watcher.boxes.empty());
        ExpectStartsPicture(viewer);
    }

    // Home: the initial angles, distance and bounds, and their picture.
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    // Every text that Home restores is first moved away from its initial value, so one that Home
    // forgot would show up in the comparison below.
    for (QLineEdit* edit :
         {panel.EditAlfa, panel.EditBeta, panel.EditD, panel.EditX1, panel.EditX2, panel.EditY1})
        edit->setText(QStringLiteral("3"));
    panel.EditY2->setText(QStringLiteral("9"));
    QTest::keyClick(viewer.Draw3D.get(), Qt::Key_Home);
    Settle(viewer);
    const PassInputs initial;
    EXPECT_TRUE(viewer.Model.Inputs().Alfa == initial.Alfa &&
                viewer.Model.Inputs().Beta == initial.Beta &&
                viewer.Model.Inputs().D == initial.D && viewer.Model.Inputs().X1 == initial.X1 &&
                viewer.Model.Inputs().X2 == initial.X2 && viewer.Model.Inputs().Y1 == initial.Y1 &&
                viewer.Model.Inputs().Y2 == initial.Y2);
    ExpectStartsPicture(viewer);
    // ExpectStartsPicture compares with the current texts only; this line compares with the
    // defaults themselves, which also holds the texts Home does not touch to their initial values.
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == ReferencePicture(initial));
}

TEST(Interaction, AKeyHeldOnAFailingSurfaceShowsOneBoxUntilPressedAgain) {
    Viewer viewer;
    // With this text a pass ends in an error box, so the number of boxes tells how many passes
    // were asked for.
    viewer.Model.SetText(&PassInputs::RovX, "ln(r)", InputModel::Step::Ends);
    MessageBoxWatcher watcher;
    const auto press = [&](bool repeat) {
        // The last argument marks the event as an auto-repeat, the way a held key delivers it.
        // Each event is followed by Settle, so a repeat that did cause a pass could not be hidden
        // by coalescing.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(viewer.Draw3D.get(), &key);
        Settle(viewer);
    };
    press(false);
    for (int i = 0; i < 5; ++i)
        press(true);
    EXPECT_EQ(watcher.boxes.size(), 1u);
    // One step from 30, not six: after the failure the repeats neither draw nor turn. A repeat
    // that still turned would leave 60 here.
    EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), "35");
    // Pressed again, it turns and tells again.
    press(false);
    EXPECT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), "40");
}

TEST(Interaction, ABurstOfMovesDrawsOnceForTheLastAngles) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    SurfaceImage& image = *viewer.Draw3D->Image;
    SendMouse(image, QEvent::MouseButtonPress, {200, 200});
    // Queued as fast input is: all of them wait while the first redraw is due.
    for (int i = 1; i <= 100; ++i)
        PostMouseMove(image, {200 + i, 200 + i / 4});
    Settle(viewer);
    // 100 pixels right is 30 - 50 = -20, which is written wrapped round as 340. Downwards, 100 / 4
    // = 25 pixels give 25 + 12.5 = 37.5.
    EXPECT_EQ(panel.EditAlfa->text(), QStringLiteral("340"));
    EXPECT_EQ(panel.EditBeta->text(), QStringLiteral("37.5"));
    EXPECT_EQ(viewer.Runner->PreviewPasses(), 1);
    EXPECT_TRUE(PictureBytes(*image.Surface()) == ReferencePicture(WithAngles("340", "37.5")));

    // Sent one by one, each handled at once: still one pass for the lot.
    for (int i = 1; i <= 100; ++i)
        SendMouse(image, QEvent::MouseMove, {200 - i, 200});
    SendMouse(image, QEvent::MouseButtonRelease, {100, 200});
    Settle(viewer);
    // The hundred moves and the release together add a single preview pass to the one counted
    // above.
    EXPECT_EQ(viewer.Runner->PreviewPasses(), 2);
    // Still measured from the press at 200 with its angle of 30: 100 pixels left is 30 + 50 = 80,
    // whatever the first burst had written.
    EXPECT_EQ(panel.EditAlfa->text(), QStringLiteral("80"));
    ExpectStartsPicture(viewer);
}

// The torus lifted a thousand million units: seen along the horizon, its
// points land too far from the picture for a pixel's number, and the pass
// faults; seen from above or below, it is drawn.
constexpr const char* kLifted = "1000000000";

// Reference inputs for the lifted torus. The height must be the same text the test types into
// EditRovZ, or the pictures would not be comparable.
PassInputs LiftedWithAngles(const char* alfa, const char* beta) {
    PassInputs inputs = WithAngles(alfa, beta);
    inputs.RovZ = kLifted;
    return inputs;
}

TEST(Interaction, ADragAcrossAFaultShowsNoBoxAndKeepsTheLastPicture) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    SurfaceImage& image = *viewer.Draw3D->Image;
    MessageBoxWatcher watcher;
    panel.EditRovZ->setText(QString::fromLatin1(kLifted));
    panel.Start_Button->click();
    // Kept to show later that the drag leaves the window's own surface alone until the button is
    // released.
    const std::vector<std::uint8_t> started = PictureBytes(viewer.Draw3D->State().Surface);

    SendMouse(image, QEvent::MouseButtonPress, {250, 250});
    SendMouse(image, QEvent::MouseMove, {250, 240});
    Settle(viewer);
    const std::vector<std::uint8_t> lastGood = ReferencePicture(LiftedWithAngles("30", "20"));
    EXPECT_TRUE(PictureBytes(*image.Surface()) == lastGood);

    // A vertical angle of 0 faults here: the message shows over the last picture.
    SendMouse(image, QEvent::MouseMove, {250, 200});
    EXPECT_EQ(panel.EditBeta->text(), QStringLiteral("0"));
    Settle(viewer);
    EXPECT_TRUE(watcher.boxes.empty());
    EXPECT_TRUE(viewer.Draw3D->Message()->isVisible());
    EXPECT_EQ(viewer.Draw3D->Message()->text(), QStringLiteral("Invalid floating point operation"));
    EXPECT_TRUE(PictureBytes(*image.Surface()) == lastGood);
    // The preview has drawn and faulted by now, yet the window's own picture is still the one
    // Start made.
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == started);

    // Past it, pictures come again.
    SendMouse(image, QEvent::MouseMove, {250, 180});
    Settle(viewer);
    EXPECT_FALSE(viewer.Draw3D->Message()->isVisible());
    EXPECT_TRUE(PictureBytes(*image.Surface()) == ReferencePicture(LiftedWithAngles("30", "-10")));

    // Released on the fault: Start's error box, and the picture Start leaves.
    SendMouse(image, QEvent::MouseMove, {250, 200});
    Settle(viewer);
    SendMouse(image, QEvent::MouseButtonRelease, {250, 200});
    Settle(viewer);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].text, QStringLiteral("Invalid floating point operation"));
    EXPECT_EQ(watcher.boxes[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(viewer.Draw3D->Message()->isVisible());
    // A second viewer with the same texts, started by its button, supplies the picture expected
    // after a faulting pass; ReferencePicture is used only for angles that can be drawn.
    Viewer started2Viewer;
    TControl_Panel& started2 = *started2Viewer.Control_Panel;
    started2.EditBeta->setText(QStringLiteral("0"));
    started2.EditRovZ->setText(QString::fromLatin1(kLifted));
    started2.Start_Button->click();
    // The watcher sees boxes from either viewer: one from the release, one from this Start.
    EXPECT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(image.Surface(), &viewer.Draw3D->State().Surface);
    EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) ==
                PictureBytes(started2Viewer.Draw3D->State().Surface));
}

TEST(Interaction, ADragDuringStartEndsWithThePictureOfTheDrag) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    SurfaceImage& image = *viewer.Draw3D->Image;
    MessageBoxWatcher watcher;
    bool inside = false, running = false;
    // Delivered by the first layer's event processing.
    QTimer::singleShot(0, &panel, [&] {
        // Copies the flag at the moment the timer fires. If the events came only later, in Settle,
        // it would be false and the test would fail instead of passing without having tested
        // anything.
        inside = running;
        SendMouse(image, QEvent::MouseButtonPress, {250, 250});
        SendMouse(image, QEvent::MouseMove, {270, 250});
        SendMouse(image, QEvent::MouseMove, {290, 260});
        SendMouse(image, QEvent::MouseButtonRelease, {290, 260});
    });
    running = true;
    panel.Start_Button->click();
    running = false;
    Settle(viewer);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(watcher.boxes.empty());
    // The release is 40 right and 10 down from the press: 30 - 20 = 10 and 25 + 5 = 30.
    EXPECT_EQ(panel.EditAlfa->text(), QStringLiteral("10"));
    EXPECT_EQ(panel.EditBeta->text(), QStringLiteral("30"));
    ExpectStartsPicture(viewer);
}

// Start is clicked with the button still held, once with the mouse at rest and once with a move
// arriving while Start is drawing.
TEST(Interaction, StartDuringADragDrawsAndTheDragStillEndsWithItsPicture) {
    for (const bool moveDuringStart : {false, true}) {
        SCOPED_TRACE(moveDuringStart);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        SurfaceImage& image = *viewer.Draw3D->Image;
        MessageBoxWatcher watcher;
        SendMouse(image, QEvent::MouseButtonPress, {250, 250});
        SendMouse(image, QEvent::MouseMove, {270, 250});
        Settle(viewer);
        if (moveDuringStart)
            QTimer::singleShot(0, &panel, [&] { SendMouse(image, QEvent::MouseMove, {290, 250}); });
        panel.Start_Button->click();
        // Checked only when nothing moves: Start then draws the angles of the drag so far into the
        // window's own surface. With a move during Start the texts change under way, so no picture
        // is fixed at this point.
        if (!moveDuringStart) {
            EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) ==
                        ReferencePicture(WithAngles("20", "25")));
        }
        SendMouse(image, QEvent::MouseButtonRelease, {290, 250});
        Settle(viewer);
        EXPECT_TRUE(watcher.boxes.empty());
        // The release is at 290 in both runs, but only a move event turns. Without one the angle
        // stays at 30 - 10 = 20; with it, it is 30 - 20 = 10.
        EXPECT_EQ(panel.EditAlfa->text(), moveDuringStart ? "10" : "20");
        ExpectStartsPicture(viewer);
    }
}

TEST(Interaction, ExitDuringADragEndsTheProgramAtOnce) {
    ExpectChildEndsBeforeItsPass(kExitDuringDragArg);
}

TEST(Interaction, EveryLayerPutsWhatItDrewOnScreenAndNoMore) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewWindow& view = *viewer.Draw3D;
    // Painting reaches only an exposed window, so without this wait the mirror might have nothing
    // to compare.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ScreenMirror screen(*view.Image);
    int checks = 0, differing = 0;
    // Runs in every layer's event processing, after the layer's repaint.
    QTimer check;
    // An interval of 0 makes the timer due each time events are processed, so it gets a turn
    // whenever the running pass lets events through.
    check.setInterval(0);
    QObject::connect(&check, &QTimer::timeout, [&] {
        ++checks;
        if (!screen.Shows(view.State().Surface)) ++differing;
    });
    // Started just before the click and stopped right after it, so the checks fall within Start's
    // pass.
    check.start();
    panel.Start_Button->click();
    check.stop();
    // Guards the next line: with no checks at all, zero differences would prove nothing.
    EXPECT_GT(checks, 30);
    EXPECT_EQ(differing, 0) << screen.paints << " " << screen.paintedPixels;
    EXPECT_TRUE(PictureBytes(view.State().Surface) == ReferencePicture(PassInputs{}));
    EXPECT_EQ(view.Image->visibleRegion().boundingRect(), QRect(0, 0, 499, 499));
    // Far less than a whole picture per layer.
    EXPECT_LT(screen.paintedPixels, std::int64_t{checks} * 500 * 500 / 3);
}

TEST(Interaction, APassStoppedByAnErrorOrAFaultPutsItsPictureOnScreenBehindTheBox) {
    const struct {
        const char* edit;
        const char* text;
        const char* message;
    } cases[] = {
        {"EditRovX", "ln(r)", "Nepřípustný argument logaritmu"},
        {"EditX1", "7", "Floating point division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Viewer viewer;
        TControl_Panel& panel = *viewer.Control_Panel;
        ViewWindow& view = *viewer.Draw3D;
        ScreenMirror screen(*view.Image);
        panel.Start_Button->click();
        // A good picture has to be on screen first; otherwise a plain background behind the box
        // could simply be what was there before.
        ASSERT_TRUE(screen.Shows(view.State().Surface));

        panel.findChild<QLineEdit*>(QString::fromLatin1(c.edit))
            ->setText(QString::fromUtf8(c.text));
        MessageBoxWatcher watcher;
        // Starts as false, so the test also fails if the callback never runs.
        bool sameBehindTheBox = false;
        // The comparison must happen while the box is up: after the click returns, a later repaint
        // could already have corrected the screen.
        watcher.onBox = [&](const MessageBoxWatcher::Box&) {
            sameBehindTheBox = screen.Shows(view.State().Surface);
        };
        panel.Start_Button->click();
        ASSERT_EQ(watcher.boxes.size(), 1u);
        EXPECT_EQ(watcher.boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(AllPixels(view.State().Surface, PassColor::Background));
        EXPECT_TRUE(sameBehindTheBox);
    }
}

} // namespace
