// The document: the title's mark after a start with options, the question
// before Quit, Exit or closing the window with changes not saved, the keys
// of every menu, and Undo going back over each control's change in one step.
#include "ui/Document.h"
#include "UiTestSupport.h"
#include "picturefiles/PictureSurface.h"
#include "surfacefiles/SurfaceFile.h"
#include "ui/ConstantsPanel.h"
#include "ui/ControlPanel.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/ExportMenu.h"
#include "ui/InputHistory.h"
#include "ui/StartArguments.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a whole Viewer, its windows, input model, runner and document together, and checks when
// the inputs count as changed against their file and how Undo takes changes back. Inputs change
// through the model or through the real controls; the window's mark, the bytes on disk and the
// model's inputs are then compared with what was there before. Where the rows of a table change
// inputs, each row builds its own Viewer, so no history or mark carries over. Questions to the
// user are answered by replaced hooks, and closing runs inside InLoop.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a caller cannot tell it from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly truncates, so old contents are replaced whole. The file is flushed and closed by
    // its destructor on return, before a caller reads it again.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A surface file with the given lines after the initial texts.
QByteArray SurfaceWith(const std::string& lines) {
    std::string error;
    const std::optional<std::string> bytes = SurfaceFileBytes(PassInputs{}, error);
    // If the initial inputs could not be written as a file, the added lines alone come back and
    // the error text is dropped.
    return QByteArray::fromStdString(bytes.value_or(std::string()) + lines);
}

// Runs body inside the program's message loop, as a click would, and ends
// the loop after it: a closed view window ends the loop, which only a
// running loop may do.
bool InLoop(const std::function<bool()>& body) {
    // Stays false if the loop ends before body has run.
    bool result = false;
    // The timer fires once exec below is running, so body sees a live loop. The exit after it ends
    // the loop even when body left the window open, as after Cancel. Capturing by reference works
    // because exec returns before this function does.
    QTimer::singleShot(0, [&] {
        result = body();
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    return result;
}

} // namespace

// Each row goes the way of a real start: parse the arguments, put the request into the model, then
// let the document adopt it. The mark must tell real differences from the file, not the mere
// presence of options.
TEST(Document, AStartWithOptionsOverAFileIsMarkedAsChanged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString withTop = dir.filePath(QStringLiteral("with-top.lps"));
    ASSERT_TRUE(WriteFile(withTop, SurfaceWith("")));
    // A file without y2 has its top bound completed on opening: that alone
    // is no change.
    std::string error;
    std::string text = SurfaceWith("").toStdString();
    // Takes out the whole line with its line break: with y2= at 40 and the break at 48, 48 - 40 +
    // 1 = 9 characters go. The line must be there, since erase throws when its start is npos.
    text.erase(text.find("y2="), text.find('\n', text.find("y2=")) - text.find("y2=") + 1);
    const QString withoutTop = dir.filePath(QStringLiteral("without-top.lps"));
    ASSERT_TRUE(WriteFile(withoutTop, QByteArray::fromStdString(text)));

    struct Row {
        QString file;
        std::vector<std::string> options;
        bool modified;
    };
    const Row rows[] = {
        {withTop, {}, false},
        {withoutTop, {}, false},
        {withTop, {"--alpha", "60"}, true},
        {withTop, {"--k", "2"}, true},
        {withoutTop, {"--x1", "-5"}, true},
        // An option that says what the file says changes nothing.
        {withTop, {"--alpha", PassInputs{}.Alfa}, false},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args{row.file.toStdString()};
        args.insert(args.end(), row.options.begin(), row.options.end());
        // The last argument names the row in a failure: 60 for the alpha row, the file's path
        // where there are no options.
        SCOPED_TRACE(args.back());
        const auto request = ParseStartArguments(args, error);
        ASSERT_TRUE(request) << error;
        Viewer viewer;
        // The model gets the request's inputs before the document adopts the request, so the mark
        // is checked with both in place.
        ApplyStartRequest(viewer.Model, *viewer.Runner, *request);
        viewer.Doc->AdoptStartRequest(*request);
        EXPECT_EQ(viewer.Doc->CurrentFile(), row.file);
        EXPECT_TRUE(viewer.Draw3D->windowTitle().startsWith(QFileInfo(row.file).fileName()));
        EXPECT_EQ(viewer.Draw3D->isWindowModified(), row.modified);
        // The document's own answer and the mark in the title must agree.
        EXPECT_EQ(viewer.Doc->Modified(), row.modified);
        // Save makes file and inputs one again.
        ASSERT_TRUE(viewer.Doc->SaveToCurrentFile());
        EXPECT_FALSE(viewer.Draw3D->isWindowModified());
        // The save above wrote the row's options into its file, so both files are put back for the
        // next row. Otherwise the last row would meet alpha 60 from an earlier save and count as
        // changed, and without-top.lps could have gained its y2 line.
        ASSERT_TRUE(WriteFile(withTop, SurfaceWith("")));
        ASSERT_TRUE(WriteFile(withoutTop, QByteArray::fromStdString(text)));
    }
}

// Three ways to end the program by three answers. Each row saves a file, changes alpha to 61, ends
// in its own way and then checks the question count, the window, the file and the mark.
TEST(Document, QuitExitAndClosingAskBeforeChangesToAFileAreLost) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("asked.lps"));
    enum class How { Close, Quit, Exit };
    using Unsaved = Document::Unsaved;
    struct Row {
        How how;
        Unsaved answer;
        bool ends;  // the program ends
        bool saved; // the file holds the changed inputs afterwards
    };
    const Row rows[] = {
        {How::Close, Unsaved::Save, true, true},     {How::Close, Unsaved::Discard, true, false},
        {How::Close, Unsaved::Cancel, false, false}, {How::Quit, Unsaved::Save, true, true},
        {How::Quit, Unsaved::Discard, true, false},  {How::Quit, Unsaved::Cancel, false, false},
        {How::Exit, Unsaved::Save, true, true},      {How::Exit, Unsaved::Discard, true, false},
        {How::Exit, Unsaved::Cancel, false, false},
    };
    for (const Row& row : rows) {
        // One number per row: Close adds 0, Quit 3 and Exit 6 to the answer's own number.
        SCOPED_TRACE(static_cast<int>(row.how) * 3 + static_cast<int>(row.answer));
        Viewer viewer;
        int asked = 0;
        // Stands in for the question box, which would otherwise wait for a click, and counts how
        // often it is asked.
        viewer.Doc->AskUnsaved = [&] {
            ++asked;
            return row.answer;
        };
        // Gives the document a current file. Without one there would be no question, as the next
        // test shows.
        ASSERT_TRUE(viewer.Doc->Save(path));
        const QByteArray before = FileBytes(path);
        viewer.Model.SetText(&PassInputs::Alfa, "61", InputModel::Step::Ends);
        ASSERT_TRUE(viewer.Draw3D->isWindowModified());

        bool ended = false;
        switch (row.how) {
        // close() returns whether the window accepted the closing, so Cancel gives false here.
        case How::Close: ended = InLoop([&] { return viewer.Draw3D->close(); }); break;
        case How::Quit:
            ended = InLoop([&] {
                // Triggering an action returns nothing, so the window's visibility tells whether
                // Quit went through.
                viewer.Menu->QuitAction->trigger();
                return !viewer.Draw3D->isVisible();
            });
            break;
        case How::Exit:
            // Exit ends the process itself once it may: what it asks is
            // asked here, and a kept program is seen through the button.
            if (row.ends) {
                ended = viewer.Control_Panel->MayExit();
            } else {
                viewer.Control_Panel->Exit_Button->click();
                ended = !viewer.Draw3D->isVisible();
            }
            break;
        }
        // Once and no more: a path that asks on Quit and again while closing the window would
        // count 2.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ended, row.ends);
        // After Save the file holds 61 and differs from the bytes read earlier; after Discard and
        // Cancel it must still be the same.
        EXPECT_EQ(FileBytes(path) != before, row.saved);
        // Discard ends the program without making file and inputs one, so the mark stays, as it
        // does after Cancel.
        EXPECT_EQ(viewer.Draw3D->isWindowModified(), !row.saved);
    }
}

TEST(Document, NothingIsAskedWithoutChangesOrWithoutAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain start, an example changed, a file saved and unchanged.
    const std::function<void(Viewer&)> starts[] = {
        [](Viewer&) {},
        [](Viewer& viewer) {
            // An opened example has no file of the user's behind it, so even a changed alpha
            // raises no question.
            ASSERT_TRUE(viewer.Doc->Open(ViewMenu::ExampleFiles().constFirst()));
            viewer.Model.SetText(&PassInputs::Alfa, "61", InputModel::Step::Ends);
        },
        [&dir](Viewer& viewer) {
            viewer.Model.SetText(&PassInputs::Alfa, "61", InputModel::Step::Ends);
            // Changed first and saved after, so the inputs differ from the initial ones yet match
            // their file.
            ASSERT_TRUE(viewer.Doc->Save(dir.filePath(QStringLiteral("kept.lps"))));
        },
    };
    for (const auto& start : starts) {
        Viewer viewer;
        start(viewer);
        int asked = 0;
        viewer.Doc->AskUnsaved = [&asked] {
            ++asked;
            // Cancel makes a wrong question show twice: in the count, and as a refused exit or
            // closing.
            return Document::Unsaved::Cancel;
        };
        EXPECT_TRUE(viewer.Control_Panel->MayExit());
        EXPECT_TRUE(InLoop([&] { return viewer.Draw3D->close(); }));
        EXPECT_EQ(asked, 0);
    }
}

// Gathers the entries as the menus show them and compares their keys with a table, then looks at
// the actions of both windows, because those are what a key press reaches. A few keys are finally
// pressed for real.
TEST(Document, EveryMenuShowsTheSameKeysAndNoKeyIsTakenTwice) {
    Viewer viewer;
    ViewMenu& menu = *viewer.Menu;
    // Every entry with keys, wherever it is shown: the menu bar's menus and
    // the context menu, with their submenus.
    std::vector<QAction*> shown;
    // A std::function, because a lambda held in auto cannot call itself by name. An entry with a
    // submenu is not collected itself, its entries are.
    std::function<void(const QMenu*)> collect = [&](const QMenu* m) {
        for (QAction* action : m->actions()) {
            if (action->menu())
                collect(action->menu());
            else if (!action->isSeparator())
                shown.push_back(action);
        }
    };
    for (const QAction* bar : viewer.Draw3D->Bar->actions())
        collect(bar->menu());
    // The context menu comes on top of the bar, so an action shown in both is in the list twice.
    // That does no harm to the checks below.
    collect(menu.Menu);

    struct Row {
        const char* text;
        std::vector<const char*> keys;
    };
    // Texts must match to the last character: Save Sur&face with the ellipsis and without it are
    // two entries with different keys.
    const Row rows[] = {
        {"&Open Surface…", {"Ctrl+O"}},
        {"Save Sur&face", {"Ctrl+S"}},
        {"Save Surface &As…", {"Ctrl+Shift+S"}},
        {"Save Sur&face…", {"Ctrl+Shift+S"}},
        {"&Save Picture…", {"Ctrl+Shift+P"}},
        {"&Copy Picture", {"Ctrl+C"}},
        {"&Undo", {"Ctrl+Z"}},
        {"&Redo", {"Ctrl+Shift+Z", "Ctrl+Y"}},
        {"&Quit", {"Ctrl+Q"}},
        {"&Manual", {"F1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QList<QKeySequence> keys;
        for (const char* k : row.keys)
            keys << QKeySequence(QString::fromLatin1(k));
        int found = 0;
        for (const QAction* action : shown)
            if (action->text() == QString::fromUtf8(row.text)) {
                ++found;
                // The order counts too: for Redo, Ctrl+Shift+Z has to come before Ctrl+Y.
                EXPECT_EQ(action->shortcuts(), keys);
            }
        // Not exactly one, since the same text may stand in the bar and in the context menu.
        EXPECT_GE(found, 1);
    }
    // Two actions of one key in a window leave the key doing nothing there;
    // every key shown works in both windows.
    for (QWidget* window : {static_cast<QWidget*>(viewer.Draw3D.get()),
                            static_cast<QWidget*>(viewer.Control_Panel.get())}) {
        // A new set for each window: the same key in both windows is wanted, twice in one window
        // is not.
        QSet<QString> taken;
        for (const QAction* action : window->actions())
            for (const QKeySequence& key : action->shortcuts()) {
                EXPECT_FALSE(taken.contains(key.toString())) << key.toString().toStdString();
                taken.insert(key.toString());
            }
        // The other direction: a key printed beside a menu entry must belong to an action of this
        // window too.
        for (const QAction* action : shown)
            for (const QKeySequence& key : action->shortcuts())
                EXPECT_TRUE(taken.contains(key.toString())) << key.toString().toStdString();
    }
    // Ctrl+S saves the surface, Ctrl+Y redoes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("keys.lps"));
    ASSERT_TRUE(viewer.Doc->Save(path));
    // Window shortcuts answer in the active window, so it is activated before the keys are sent.
    Activate(*viewer.Draw3D);
    viewer.Model.SetText(&PassInputs::Alfa, "62", InputModel::Step::Ends);
    QTest::keyClick(viewer.Draw3D.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(viewer.Draw3D->isWindowModified());
    EXPECT_TRUE(FileBytes(path).contains("62"));
    QTest::keyClick(viewer.Draw3D.get(), Qt::Key_Z, Qt::ControlModifier);
    // One Ctrl+Z goes from 62 back to the initial alpha: the save in between made no step of its
    // own.
    EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), PassInputs{}.Alfa);
    QTest::keyClick(viewer.Draw3D.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), "62");
}

// Each control's change, made once: Undo goes back over it in one step,
// and a change after it is a step of its own.
TEST(Document, EachControlMakesExactlyOneUndoStep) {
    struct Row {
        const char* control;
        std::function<void(Viewer&, ConstantsPanel&)> change;
    };
    auto settings = [](Viewer& viewer) -> DrawingSettingsMenu& {
        return *viewer.Draw3D->findChild<DrawingSettingsMenu*>();
    };
    // Each entry works its control the way a user does, with press and release, Return or a change
    // of focus, because the end of the gesture is what has to close the step.
    const Row rows[] = {
        {"slider held and let go",
         [](Viewer&, ConstantsPanel& panel) {
             QSlider& slider = *panel.Rows[0].slider;
             // Three values arrive while the slider is held, 100, 200 and 300; a step for each
             // would leave Undo at 200.
             slider.setSliderDown(true);
             for (int position : {100, 200, 300})
                 slider.setValue(position);
             slider.setSliderDown(false);
         }},
        {"slider key",
         [](Viewer&, ConstantsPanel& panel) {
             QTest::keyClick(panel.Rows[1].slider, Qt::Key_PageUp);
         }},
        {"constant value typed",
         [](Viewer&, ConstantsPanel& panel) {
             panel.Rows[2].value->setText(QStringLiteral("0.25"));
             // setText alone does not finish an edit; Return does.
             QTest::keyClick(panel.Rows[2].value, Qt::Key_Return);
         }},
        {"constant range typed",
         [](Viewer&, ConstantsPanel& panel) {
             panel.Rows[0].to->setText(QStringLiteral("20"));
             QTest::keyClick(panel.Rows[0].to, Qt::Key_Return);
         }},
        {"Play and Pause",
         [](Viewer& viewer, ConstantsPanel& panel) {
             panel.Play();
             // Two moves of T at least, however long they take.
             for (int moves = 0; moves < 2;) {
                 const double before = viewer.Model.Inputs().settings.t.value;
                 // WaitForMoreEvents sleeps until something happens, so the loop does not spin
                 // while T stands still. Two moves are needed to tell one step for the whole run
                 // from one step per move.
                 while (viewer.Model.Inputs().settings.t.value == before)
                     QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                 ++moves;
             }
             panel.Pause();
         }},
        {"exact view",
         [settings](Viewer& viewer, ConstantsPanel&) {
             settings(viewer).ExactViewAction->trigger();
         }},
        {"mesh density",
         [settings](Viewer& viewer, ConstantsPanel&) {
             settings(viewer).SetMeshDensity(MeshDensity{20, 30});
         }},
        {"example opened",
         [](Viewer& viewer, ConstantsPanel&) {
             viewer.Menu->BarExamplesMenu->actions().constLast()->trigger();
         }},
        {"drag",
         [](Viewer& viewer, ConstantsPanel&) {
             SurfaceImage& image = *viewer.Draw3D->Image;
             // One press, four moves from x = 260 to 290 and a release: many changes, one gesture.
             SendMouse(image, QEvent::MouseButtonPress, {250, 250});
             for (int x = 260; x <= 290; x += 10)
                 SendMouse(image, QEvent::MouseMove, {x, 260});
             SendMouse(image, QEvent::MouseButtonRelease, {290, 260}, Qt::NoButton);
         }},
        {"wheel notch",
         [](Viewer& viewer, ConstantsPanel&) {
             // 120 is Qt's angle for one wheel notch, 15 degrees in eighths of a degree.
             SendWheel(*viewer.Draw3D->Image, {200, 200}, 120);
         }},
        {"Ctrl+wheel notch",
         [](Viewer& viewer, ConstantsPanel&) {
             SendWheel(*viewer.Draw3D->Image, {200, 200}, 120, Qt::ControlModifier);
         }},
        {"arrow key", [](Viewer& viewer,
                         ConstantsPanel&) { QTest::keyClick(viewer.Draw3D.get(), Qt::Key_Left); }},
        {"edit left",
         [](Viewer& viewer, ConstantsPanel&) {
             TControl_Panel& panel = *viewer.Control_Panel;
             Activate(panel);
             panel.EditX1->setFocus(Qt::TabFocusReason);
             panel.EditX1->setText(QStringLiteral("-7"));
             // Moving the focus to another field is what ends the edit in EditX1.
             panel.EditD->setFocus(Qt::TabFocusReason);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        Viewer viewer;
        // The formula contains T, the value Play moves.
        viewer.Model.SetText(&PassInputs::RovZ, "2*sin(s)+T", InputModel::Step::Ends);
        viewer.Control_Panel->Start_Button->click();
        Settle(viewer);
        auto* more = viewer.Draw3D->findChild<ConstantsAndExports*>();
        ASSERT_NE(more, nullptr);
        more->ConstantsAction->trigger();
        ASSERT_NE(more->Panel(), nullptr);
        // Taken after all the setup, so the steps made by the setup lie before the point the
        // second Undo must reach.
        const PassInputs before = viewer.Model.Inputs();
        row.change(viewer, *more->Panel());
        Settle(viewer);
        const PassInputs changed = viewer.Model.Inputs();
        // A control that did nothing would make the Undo checks below meaningless.
        ASSERT_NE(changed, before);
        // A change of its own after it.
        viewer.Model.SetText(&PassInputs::Beta, "11", InputModel::Step::Ends);
        viewer.Menu->UndoAction->trigger();
        EXPECT_EQ(viewer.Model.Inputs(), changed);
        // Had the control made two steps, this Undo would stop between them.
        viewer.Menu->UndoAction->trigger();
        EXPECT_EQ(viewer.Model.Inputs(), before);
        Settle(viewer);
    }
}

// Goes round twice: a picture from the renderer is opened, saved as PNG and PDF, and the PDF is
// opened again. One watcher covers the whole test, so its single box at the end also shows that
// the steps before raised none.
TEST(Document, APictureTheProgramsWroteOpensAsItsSurfaceAndOthersAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    MessageBoxWatcher boxes;
    const QString rendered = dir.filePath(QStringLiteral("rendered.png"));
    Rendered({QStringLiteral("--alpha=70"), QStringLiteral("--mesh=40x10"),
              QStringLiteral("--size=300x200"), QStringLiteral("-o"), rendered},
             rendered);
    ASSERT_TRUE(viewer.Doc->Open(rendered));
    EXPECT_EQ(viewer.Model.Inputs().Alfa, "70");
    EXPECT_EQ(viewer.Model.Inputs().settings.mesh, (MeshDensity{40, 10}));
    EXPECT_EQ(viewer.Model.Inputs().Y2, "2.83"); // as the renderer completed it for 300 x 200
    EXPECT_TRUE(viewer.Draw3D->windowTitle().startsWith(QStringLiteral("rendered.png")));
    // A picture is no file to save the surface to.
    EXPECT_TRUE(viewer.Doc->CurrentFile().isEmpty());
    // Save Picture writes the inputs last drawn, not those in the model, so the test waits until
    // the two are the same and no pass runs.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return viewer.Runner->DrawnInputs() == viewer.Model.Inputs() && !viewer.Runner->Drawing();
    }));

    // Save Picture writes the inputs drawn into its picture.
    const QString saved = dir.filePath(QStringLiteral("saved.png"));
    ASSERT_TRUE(viewer.Menu->SavePicture(saved));
    std::string error;
    // The text inside the picture must equal a surface file of the same inputs byte for byte.
    EXPECT_EQ(PngSurfaceText(FileBytes(saved).toStdString()),
              SurfaceFileBytes(*viewer.Runner->DrawnInputs(), error));
    // And Save Picture as PDF, which opens as its surface again.
    const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
    ASSERT_TRUE(viewer.Menu->SavePicturePdf(pdf));
    EXPECT_EQ(PdfSurfaceText(FileBytes(pdf).toStdString()),
              SurfaceFileBytes(*viewer.Runner->DrawnInputs(), error));
    ASSERT_TRUE(viewer.Doc->Open(pdf));
    EXPECT_EQ(viewer.Model.Inputs().Alfa, "70");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return viewer.Runner->DrawnInputs() == viewer.Model.Inputs() && !viewer.Runner->Drawing();
    }));

    // A PNG from elsewhere: refused with a message, the inputs as they were.
    const PassInputs before = viewer.Model.Inputs();
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(plain));
    EXPECT_FALSE(viewer.Doc->Open(plain));
    // ASSERT, because the next line reads the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              plain + QStringLiteral(": a PNG picture that carries no surface (only the pictures "
                                     "linpersp and linpersp-render write carry theirs)"));
    EXPECT_EQ(viewer.Model.Inputs(), before);
}
