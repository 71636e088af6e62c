// The view window's menu: its actions and shortcuts, surface files and the
// examples, the picture as PNG, SVG and on the clipboard, and bringing back a
// closed control panel.
#include "ui/ViewMenu.h"
#include "UiTestSupport.h"
#include "surfacefiles/SurfaceFile.h"
#include "ui/ControlPanel.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/ExportMenu.h"
#include "ui/PictureAtSize.h"
#include "ui/StartArguments.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds the menu by its type among the child objects of the view window. The window owns it, so
// the reference is good only as long as the viewer lives.
ViewMenu& MenuOf(Viewer& viewer) {
    auto* menu = viewer.Draw3D->findChild<ViewMenu*>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

// The picture linpersp-render draws for the arguments.
std::vector<std::uint8_t> RenderedPicture(QStringList args) {
    // The folder goes away with this object at the return, so the picture has to be read into
    // memory before that. Since the bytes come back in the order PictureBytes uses, callers can
    // compare the two directly.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), args << QStringLiteral("-o") << ppm);
    // Waits up to a minute. The wait also fails when the program could not be started, so a wrong
    // path shows up here rather than as a picture that differs.
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    // ReadPpmAsBgr hands back the size through these, but only the bytes are compared. A malformed
    // file gives no bytes and so cannot equal a drawn picture.
    int width = 0, height = 0;
    return ReadPpmAsBgr(ppm, width, height);
}

// Runs the action with the file dialog answered by path.
void Trigger(ViewMenu& menu, QAction* action, const QString& path) {
    // The answer stays installed after the call, until the next Trigger on the same menu replaces
    // it. The path is captured by value, so the caller's string may go away in the meantime.
    menu.AskPath = [path](ViewMenu::FileQuestion) { return path; };
    action->trigger();
}

// Brings an image into the layout of PictureBytes so that the two can be compared with ==. QImage
// pads each row to a multiple of four bytes, so only 3 * width bytes of a row are taken: a row 5
// pixels wide takes 15 bytes and leaves out the 16th. A file that could not be loaded is a null
// image with height 0 and gives an empty result.
std::vector<std::uint8_t> ImageBytes(QImage image) {
    image = image.convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.insert(bytes.end(), image.constScanLine(y),
                     image.constScanLine(y) + 3 * qsizetype(image.width()));
    return bytes;
}

// Compares the menu with a table in the order shown, entry by entry, then opens it through a
// context menu event. A new, moved or renamed entry needs its row changed here too.
TEST(ViewMenu, TheContextMenuHoldsEveryActionWithItsShortcut) {
    Viewer viewer;
    ViewMenu& menu = MenuOf(viewer);
    auto* found = viewer.Draw3D->findChild<DrawingSettingsMenu*>();
    ASSERT_NE(found, nullptr);
    const DrawingSettingsMenu& settings = *found;
    auto* foundAtSize = viewer.Draw3D->findChild<PictureAtSizeAction*>();
    ASSERT_NE(foundAtSize, nullptr);
    const PictureAtSizeAction& atSize = *foundAtSize;
    auto* more = viewer.Draw3D->findChild<ConstantsAndExports*>();
    ASSERT_NE(more, nullptr);
    // One expected entry of the menu; a null action stands for a separator.
    struct Row {
        QAction* action;
        const char* text;
        const char* keys;
    };
    const Row rows[] = {
        {menu.OpenSurfaceAction, "&Open Surface…", "Ctrl+O"},
        {menu.SaveSurfaceAction, "Save Sur&face…", "Ctrl+Shift+S"},
        {menu.ExamplesMenu->menuAction(), "&Examples", ""},
        {nullptr, "", ""},
        {menu.SavePictureAction, "&Save Picture…", "Ctrl+Shift+P"},
        {atSize.Action, "Save Picture at Si&ze…", ""},
        {menu.SavePictureSvgAction, "Save Picture as S&VG…", ""},
        {menu.CopyPictureAction, "&Copy Picture", "Ctrl+C"},
        {nullptr, "", ""},
        {settings.ExactViewAction, "Exact view", ""},
        {settings.ShadingAction, "Shading", ""},
        {settings.SmoothAction, "Smooth edges", ""},
        {settings.ParallelAction, "Parallel Projection", ""},
        {settings.CrossingsAction, "Self-Crossing Curves", ""},
        {settings.MeshDensityAction, "Mesh density…", ""},
        {settings.ThreadsMenu->menuAction(), "Threads", ""},
        {settings.MeshLinesMenu->menuAction(), "Mesh Lines", ""},
        {settings.ColourAction, "Colour by Function…", ""},
        {settings.AxesAction, "Axes", ""},
        {nullptr, "", ""},
        {settings.FitPictureAction, "Fit picture to window", ""},
        {settings.LightMeshAction, "Light Mesh While Turning", ""},
        {nullptr, "", ""},
        {more->ConstantsAction, "Co&nstants…", ""},
        {more->ExportMeshAction, "Export &Mesh…", ""},
        {more->ExportAnimationAction, "Export &Animation…", ""},
        {nullptr, "", ""},
        {menu.ShowControlPanelAction, "Show Control &Panel", ""},
    };
    const QList<QAction*> shown = menu.Menu->actions();
    // Has to stop the test on a mismatch, because the loop below uses the menu's index for the
    // table as well.
    ASSERT_EQ(shown.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.text);
        if (!row.action) {
            EXPECT_TRUE(shown[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(shown[i], row.action);
        // The table's texts hold an ellipsis, which lies outside ASCII, so they are read as UTF-8;
        // the keys are plain ASCII. The "&" marks are part of the text compared, so a changed
        // mnemonic fails too.
        EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.action->shortcut(), QKeySequence(QString::fromLatin1(row.keys)));
        // The shortcuts work in the view window without the menu open; the
        // keys of Save Surface… are Save Surface As's there, which does the
        // same.
        QAction* const answering =
            row.action == menu.SaveSurfaceAction ? menu.SaveSurfaceAsAction : row.action;
        // The entries that open a submenu have no shortcut of their own to offer, so they are not
        // looked for among the window's actions.
        if (row.action != menu.ExamplesMenu->menuAction() &&
            row.action != settings.ThreadsMenu->menuAction() &&
            row.action != settings.MeshLinesMenu->menuAction()) {
            EXPECT_TRUE(viewer.Draw3D->actions().contains(answering));
            EXPECT_EQ(answering->shortcut(), row.action->shortcut());
        }
    }
    // A right click on the picture opens the menu where it was made.
    SurfaceImage& image = *viewer.Draw3D->Image;
    // The event carries the point twice, in the image's coordinates and in the screen's. The menu
    // has to use the screen's, as it is a window of its own.
    const QPoint at = image.mapToGlobal(QPoint(100, 120));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 120), at);
    QCoreApplication::sendEvent(&image, &click);
    // sendEvent returns only when the handler has, so reaching this line with the menu visible
    // shows that opening it does not block in a loop of its own. Code that waited for a choice
    // would hang the test here.
    EXPECT_TRUE(menu.Menu->isVisible());
    EXPECT_EQ(menu.Menu->pos(), at);
    menu.Menu->hide();
}

// Follows the setting in both directions: first a click on an entry changes the model, then a
// change of the model moves the check mark.
TEST(ViewMenu, ThreadsAreASettingWithAllCoresFirst) {
    Viewer viewer;
    DrawingSettingsMenu& settings = *viewer.Draw3D->findChild<DrawingSettingsMenu*>();
    const QList<QAction*> entries = settings.ThreadsMenu->actions();
    // The next lines index the first two entries. How many more there are is left open.
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("All cores"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("1"));
    EXPECT_TRUE(entries[0]->isChecked());
    // Enabled in the exact view only, as its other settings.
    EXPECT_FALSE(settings.ThreadsMenu->isEnabled());
    settings.ExactViewAction->trigger();
    EXPECT_TRUE(settings.ThreadsMenu->isEnabled());
    entries[1]->trigger();
    EXPECT_EQ(viewer.Model.Inputs().settings.threads, 1);
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
    // The checks follow the model.
    PassInputs inputs = viewer.Model.Inputs();
    // Zero threads is how the settings say "All cores". The value is set in the model without
    // touching the menu, so the check can only move if the menu listens to the model.
    inputs.settings.threads = 0;
    viewer.Model.SetInputs(inputs, InputModel::Step::Ends);
    EXPECT_TRUE(entries[0]->isChecked());
}

// Renders each format with linpersp-render first, then draws the same inputs in the window and
// compares the files byte for byte. Inputs changed here must be changed in both places, in the
// argument list and in the panel's edits.
TEST(ViewMenu, SavePictureCopySvgPdfAndEpsWriteWhatTheRendererWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files carry the inputs drawn: the top bound as the panel shows it.
    const QStringList inputs = {QStringLiteral("--fz"), QStringLiteral("2*sin(s)+r/4"),
                                QStringLiteral("--y2"), QStringLiteral("7.5")};
    const QString svg = dir.filePath(QStringLiteral("render.svg"));
    const QByteArray expectedSvg =
        Rendered(inputs + QStringList{QStringLiteral("--svg"), svg}, svg);
    // PDF and EPS name the time they were made; the rest is the same.
    auto timeless = [](QByteArray bytes) {
        // Cuts the bytes at line feeds, drops each line that names the creation date and joins the
        // rest again, so all other bytes, binary ones included, stay as they were. Both sides of a
        // comparison have to go through this.
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeIf([](const QByteArray& line) { return line.contains("CreationDate"); });
        return lines.join('\n');
    };
    // The actions are given as pointers to members because no menu exists yet when the table is
    // filled; they are bound to the viewer's menu further down with menu.*d.action. The option
    // also serves as the end of the file name, as in "render--pdf".
    struct {
        QString option;
        QAction* ViewMenu::*action;
        QByteArray expected;
    } documents[] = {{QStringLiteral("--pdf"), &ViewMenu::SavePicturePdfAction, {}},
                     {QStringLiteral("--eps"), &ViewMenu::SavePictureEpsAction, {}}};
    for (auto& d : documents) {
        const QString file = dir.filePath(QStringLiteral("render") + d.option);
        d.expected = timeless(Rendered(inputs + QStringList{d.option, file}, file));
    }
    const QString renderedPng = dir.filePath(QStringLiteral("render.png"));
    const QByteArray expectedPng =
        Rendered(inputs + QStringList{QStringLiteral("-o"), renderedPng}, renderedPng);

    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    MessageBoxWatcher boxes;
    panel.EditRovZ->setText(QStringLiteral("2*sin(s)+r/4"));
    // The click returns only when the pass has ended, so the picture can be saved on the next
    // lines without waiting.
    panel.Start_Button->click();
    // Edits changed after the pass change neither file: both show the picture.
    panel.EditRovX->setText(QStringLiteral("r"));

    const QString png = dir.filePath(QStringLiteral("window.png"));
    Trigger(menu, menu.SavePictureAction, png);
    // Compares decoded pixels with the surface itself. The comparison with the renderer's bytes
    // below is stricter, since it also covers compression and everything else stored in the PNG.
    EXPECT_TRUE(ImageBytes(QImage(png)) == PictureBytes(viewer.Draw3D->State().Surface));
    // The very file the renderer writes, and the PNG Copy offers.
    QFile windowPng(png);
    ASSERT_TRUE(windowPng.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = windowPng.readAll();
    EXPECT_TRUE(pngBytes == expectedPng);
    menu.CopyPictureAction->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")) ==
                expectedPng);

    const QString windowSvg = dir.filePath(QStringLiteral("window.svg"));
    Trigger(menu, menu.SavePictureSvgAction, windowSvg);
    QFile written(windowSvg);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == expectedSvg);
    for (const auto& d : documents) {
        const QString windowFile = dir.filePath(QStringLiteral("window") + d.option);
        Trigger(menu, menu.*d.action, windowFile);
        QFile document(windowFile);
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        const QByteArray bytes = timeless(document.readAll());
        // Two empty files would be equal, so this makes sure that the comparison after it has
        // something to compare.
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes == d.expected) << d.option.toStdString();
    }
    EXPECT_TRUE(boxes.boxes.empty());

    // A cancelled dialog writes nothing.
    const qsizetype files = QDir(dir.path()).entryList(QDir::Files).size();
    Trigger(menu, menu.SavePictureAction, QString());
    Trigger(menu, menu.SavePictureSvgAction, QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files);
}

// Tries paths where a save must fail in different ways: below a regular file, onto a folder and
// onto a named pipe. Each try has to give exactly one error box and leave the folder as it was.
TEST(ViewMenu, SavingWhereNoFileCanBeMadeSaysSoAndLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Even root cannot make a file below a regular file, nor turn a folder
    // into a file.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    // Opening for writing creates the file and closing it leaves it empty; its size of 0 is
    // checked again after each failed save.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    // A named pipe is neither waited on nor replaced by a file.
    const QString pipes[] = {dir.filePath(QStringLiteral("pipe.png")),
                             dir.filePath(QStringLiteral("pipe.svg"))};
    for (const QString& pipe : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Taken after the setup, so a temporary file left behind by a failed save shows as a
    // difference. Without QDir::System the list leaves named pipes out, which is why they are
    // looked at one by one in the loop.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    panel.Start_Button->click();
    struct Case {
        QAction* action;
        QString path;
    };
    const Case cases[] = {
        {menu.SavePictureAction, dir.filePath(QStringLiteral("plain/picture.png"))},
        {menu.SavePictureSvgAction, dir.filePath(QStringLiteral("plain/picture.svg"))},
        {menu.SavePicturePdfAction, dir.filePath(QStringLiteral("plain/picture.pdf"))},
        {menu.SavePictureEpsAction, dir.filePath(QStringLiteral("plain/picture.eps"))},
        {menu.SavePictureAction, dir.filePath(QStringLiteral("folder.png"))},
        {menu.SavePictureAction, pipes[0]},
        {menu.SavePictureSvgAction, pipes[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A new watcher for each case starts with an empty list, so the count of one belongs to
        // this save alone.
        MessageBoxWatcher boxes;
        Trigger(menu, c.action, c.path);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
        // Only the beginning is compared, up to the colon after the path; the reason that follows
        // differs from case to case.
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(
            QStringLiteral("Cannot save the picture to %1: ").arg(c.path)))
            << boxes.boxes[0].text.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.png"))).isDir());
        EXPECT_EQ(QFileInfo(plain.fileName()).size(), 0);
        for (const QString& pipe : pipes) {
            struct stat st {};
            // Looks at the entry itself without opening it, since opening a pipe could wait for
            // its other end. The mode tells whether it is still a pipe and not a regular file put
            // in its place.
            EXPECT_TRUE(::lstat(QFile::encodeName(pipe).constData(), &st) == 0 &&
                        S_ISFIFO(st.st_mode));
        }
    }
}

TEST(ViewMenu, CopyPutsThePictureAsItIsNowOnTheClipboard) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    panel.Start_Button->click();
    // A copy of the bytes, needed because the next pass draws over the same surface.
    const std::vector<std::uint8_t> picture = PictureBytes(viewer.Draw3D->State().Surface);

    menu.CopyPictureAction->trigger();
    // Drawing again afterwards does not reach the copy.
    panel.EditAlfa->setText(QStringLiteral("120"));
    panel.Start_Button->click();

    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(500, 500));
    EXPECT_TRUE(ImageBytes(copied) == picture);
    // Shows that the second pass really changed the picture. Had it not, the comparison above
    // would hold even for a clipboard that shared the surface.
    EXPECT_FALSE(ImageBytes(copied) == PictureBytes(viewer.Draw3D->State().Surface));
}

TEST(ViewMenu, ShowControlPanelBringsTheClosedPanelBackWhereItWas) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    Activate(panel);
    panel.move(80, 140);
    // Read back after the move instead of using (80, 140), so the test compares with the place the
    // window really got.
    const QPoint where = panel.pos();
    panel.close();
    // Closing the panel must leave the view window open, because its menu is the only way back
    // that this test uses.
    ASSERT_FALSE(panel.isVisible());
    ASSERT_TRUE(viewer.Draw3D->isVisible());

    menu.ShowControlPanelAction->trigger();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.pos(), where);
    // The edits are as they were.
    EXPECT_EQ(panel.EditRovX->text(), QStringLiteral("sin(r)*(4+2*cos(s))"));

    // Shown already: it stays where it is.
    menu.ShowControlPanelAction->trigger();
    EXPECT_EQ(panel.pos(), where);
}

// Draws every example in three ways and expects one picture: by the renderer, from the menu in one
// viewer that goes through all the files, and in a new viewer started with the file as its
// argument. The shared viewer also shows that nothing of one example carries over into the next.
TEST(ViewMenu, EveryExampleAndEveryStartWithItDrawsWhatTheRendererDrawsForItsFile) {
    const QStringList files =
        QDir(QStringLiteral(LINPERSP_EXAMPLES)).entryList({QStringLiteral("*.lps")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    Viewer viewer;
    ViewMenu& menu = MenuOf(viewer);
    // One entry per file of examples/, in the order of the file names.
    const QList<QAction*> entries = menu.ExamplesMenu->actions();
    // The loop pairs entries and files by index, so the counts must agree first. The object name
    // checked inside the loop then proves that each pair belongs together.
    ASSERT_EQ(entries.size(), files.size());
    MessageBoxWatcher boxes;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = QStringLiteral(LINPERSP_EXAMPLES "/") + files[i];
        SCOPED_TRACE(files[i].toStdString());
        EXPECT_EQ(entries[i]->objectName(), QStringLiteral("Example:") + files[i]);
        const std::vector<std::uint8_t> expected = RenderedPicture({path});

        entries[i]->trigger();
        // Triggering an example only puts its texts in place; the redraw starts later from the
        // event loop, so the surface may not be read before this wait.
        WaitUntilDrawn(viewer);
        const SurfaceReadResult read = ReadSurfaceFile(path.toStdString());
        ASSERT_TRUE(read.texts);
        PassInputs texts = viewer.Model.Inputs();
        ASSERT_TRUE(viewer.Runner->DrawnInputs());
        EXPECT_TRUE(*viewer.Runner->DrawnInputs() == texts);
        texts.Y2 = read.texts->inputs.Y2; // completed: the files leave it out
        EXPECT_TRUE(texts == read.texts->inputs);
        EXPECT_TRUE(PictureBytes(viewer.Draw3D->State().Surface) == expected);

        std::string error;
        // Goes through the same parsing and applying as a start from the command line, but within
        // this process, so the surface can be read directly.
        const auto request = ParseStartArguments({path.toStdString()}, error);
        ASSERT_TRUE(request) << error;
        Viewer startedViewer;
        ApplyStartRequest(startedViewer.Model, *startedViewer.Runner, *request);
        // Both conditions are needed: inputs on record show that a pass was made, and Drawing must
        // be false so that the surface is not read halfway through it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return startedViewer.Runner->DrawnInputs() && !startedViewer.Runner->Drawing();
        }));
        EXPECT_TRUE(PictureBytes(startedViewer.Draw3D->State().Surface) == expected);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Saves texts that are awkward on purpose, replaces the inputs and opens the file again. The
// formula with "π" cannot be drawn, which shows that saving and opening do not depend on the
// formulas being valid.
TEST(ViewMenu, ASavedSurfaceHoldsTheTextsByteForByteAndOpensToThemAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    MessageBoxWatcher boxes;
    // Blanks, a comma, a letter outside ASCII, a "=" and a "#" stay as typed;
    // the top bound as shown, not as it would be completed.
    panel.EditRovX->setText(QStringLiteral(" sin(r)*(4+2*cos(s))"));
    panel.EditRovY->setText(QStringLiteral("cos(r)*(4+2,5*cos(s))"));
    panel.EditRovZ->setText(QStringLiteral("2*sin(s)=#π"));
    panel.EditD->setText(QStringLiteral("15 "));
    panel.EditY2->setText(QStringLiteral("3.25"));
    // Setting the edits is enough to change the model; Start is not clicked before the save.
    const PassInputs typed = viewer.Model.Inputs();

    const QString path = dir.filePath(QStringLiteral("kept.lps"));
    Trigger(menu, menu.SaveSurfaceAction, path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    std::string error;
    EXPECT_EQ(saved.readAll().toStdString(), SurfaceFileBytes(typed, error).value());
    // The saved file is the only one in the folder, so no helper file of the save stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.lps")});

    // Replaces the typed texts with the defaults; otherwise the comparison after opening would
    // hold even if nothing had been read.
    viewer.Model.SetInputs(PassInputs{}, InputModel::Step::Continues);
    Trigger(menu, menu.OpenSurfaceAction, path);
    EXPECT_TRUE(viewer.Model.Inputs() == typed);
    WaitUntilDrawn(viewer);
    ASSERT_TRUE(viewer.Runner->DrawnInputs());
    EXPECT_TRUE(*viewer.Runner->DrawnInputs() == typed);
    // The error box of the pass (the "π"), and no other.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Chybny vyraz"));
}

TEST(ViewMenu, ASurfaceThatCannotBeSavedIsReportedAndTheOldFileStays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString old = dir.filePath(QStringLiteral("old.lps"));
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("linpersp-surface 1\nfx=r\n");
    oldFile.close();
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    // Each case fails for one cause only: the first has a valid formula but a path where no file
    // can be made, the second a good path but a text the format refuses.
    struct Case {
        QString path;
        QString rovX;
        QString reason; // the end of the message
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("plain/surface.lps")), QStringLiteral("r"), QString()},
        // A tab cannot stand in a surface file: nothing is written.
        {old, QStringLiteral("r\t"),
         QStringLiteral("the text of 'fx' cannot be written to a surface file: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        panel.EditRovX->setText(c.rovX);
        MessageBoxWatcher boxes;
        Trigger(menu, menu.SaveSurfaceAction, c.path);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
        const QString text = boxes.boxes[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot save the surface to %1: ").arg(c.path)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // Opened and closed again in each round, since a QFile that is still open cannot be opened
        // a second time. The old content has to survive the refused text although its path was the
        // target.
        ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(oldFile.readAll(), QByteArray("linpersp-surface 1\nfx=r\n"));
        oldFile.close();
    }
}

// Opens files that must be refused and checks that the message names the path, the line where
// there is one, and the cause, while the model and the picture stay untouched.
TEST(ViewMenu, ABadSurfaceFileShowsItsMessageAndChangesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QByteArray bytes;    // null: no such file
        const char* message; // after the path
    };
    const Case cases[] = {
        {"unknown.lps", "linpersp-surface 1\nfx=r\nfq=1\n", ":3: unknown name 'fq'"},
        {"version.lps", "linpersp-surface 2\nfx=r\n", ":1: "},
        {"missing.lps", QByteArray(), ": cannot read: "},
    };
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    panel.EditRovX->setText(QStringLiteral("r"));
    const PassInputs before = viewer.Model.Inputs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Null bytes mean that the file is not created at all, which differs from an empty file.
        // The QFile inside the block closes and flushes at its end, before the menu reads the
        // path.
        if (!c.bytes.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        MessageBoxWatcher boxes;
        Trigger(menu, menu.OpenSurfaceAction, path);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(path + QString::fromUtf8(c.message)))
            << boxes.boxes[0].text.toStdString();
        EXPECT_FALSE(boxes.boxes[0].text.contains(QLatin1Char('\n')));
        EXPECT_TRUE(viewer.Model.Inputs() == before);
        // Start is never clicked in this test, so any inputs on record would come from a refused
        // file that was drawn after all.
        EXPECT_FALSE(viewer.Runner->DrawnInputs());
    }
}

TEST(ViewMenu, ASurfaceFileDroppedOnTheViewWindowOpens) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dropped.lps"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("linpersp-surface 1\nfz=r/3\n");
    file.close();

    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewWindow& view = *viewer.Draw3D;
    MenuOf(viewer);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The window system offers a drop only after the enter event was accepted, so the events are
    // sent in that order and both answers are checked.
    QDragEnterEvent enter(QPoint(250, 250), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(250, 250), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Nobody clicks Start here: the drop itself has to bring about the pass.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return viewer.Runner->DrawnInputs() && !viewer.Runner->Drawing(); }));
    EXPECT_EQ(panel.EditRovZ->text(), QStringLiteral("r/3"));

    // Anything but one local file is turned away.
    QMimeData text;
    text.setText(QStringLiteral("fz=r"));
    QDragEnterEvent other(QPoint(250, 250), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &other);
    EXPECT_FALSE(other.isAccepted());
}

// Opens an example from inside a running pass. The pass must stop without a message, and the
// example must be drawn by a second pass that starts from the event loop, not nested in the first.
// The order is recorded by a handler on PassEnded.
TEST(ViewMenu, OpeningDuringAPassStopsItAndThenDrawsTheOpenedSurface) {
    Viewer viewer;
    TControl_Panel& panel = *viewer.Control_Panel;
    ViewMenu& menu = MenuOf(viewer);
    MessageBoxWatcher boxes;
    QAction* example = nullptr;
    for (QAction* action : menu.ExamplesMenu->actions())
        if (action->text().contains(QStringLiteral("Enneper"))) example = action;
    ASSERT_NE(example, nullptr);
    // Set by the timer below. It guards the premise of the test: if the timer fired outside a
    // pass, the checks that follow would say nothing about an interruption.
    bool openedInside = false;
    // Delivered by the first layer's event processing.
    QTimer::singleShot(0, &panel, [&] {
        // Start runs its pass directly within the click, so a timer of 0 ms set before it can fire
        // only when that pass processes events.
        openedInside = viewer.Runner->Drawing();
        example->trigger();
    });
    // The picture and the texts each time a pass returns.
    struct Ended {
        std::vector<std::uint8_t> picture;
        PassInputs drawn;
        bool drawing;
        PassEnd end;
    };
    // Filled while the signal is being delivered, with copies, because the second pass overwrites
    // both the surface and the runner's record of what was drawn.
    std::vector<Ended> ended;
    QObject::connect(viewer.Runner.get(), &PassRunner::PassEnded, &panel, [&] {
        ended.push_back({PictureBytes(viewer.Draw3D->State().Surface),
                         *viewer.Runner->DrawnInputs(), viewer.Runner->Drawing(),
                         viewer.Runner->LastPass().end});
    });
    panel.Start_Button->click();
    ASSERT_TRUE(openedInside);
    // The edits hold the example at once; the drawing waits for the loop.
    ASSERT_EQ(ended.size(), 1u);
    // At this point only one pass has ended, yet the model already differs from the defaults: the
    // texts change at once, the drawing follows later.
    EXPECT_TRUE(viewer.Model.Inputs() != PassInputs{});
    // Lets the event loop run so that the waiting pass can start and end. It gives up after a time
    // limit, so the count is asserted again before ended[1] is used.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }));

    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(ended.size(), 2u);
    // The running pass, drawing what the edits no longer hold, stopped
    // without a message...
    EXPECT_TRUE(ended[0].drawn == PassInputs{});
    EXPECT_EQ(ended[0].end, PassEnd::Superseded);
    // An interrupted picture must differ from the complete one. If they were equal, the pass would
    // have run to its end before it noticed the change.
    EXPECT_FALSE(ended[0].picture == ReferencePicture(PassInputs{}));
    EXPECT_FALSE(ended[0].drawing);
    // ...and then the example was drawn on its own, from the texts the edits
    // hold.
    EXPECT_EQ(ended[1].end, PassEnd::Finished);
    const PassInputs opened = viewer.Model.Inputs();
    const SurfaceReadResult file = ReadSurfaceFile(LINPERSP_EXAMPLES "/enneper.lps");
    ASSERT_TRUE(file.texts);
    EXPECT_EQ(opened.RovX, file.texts->inputs.RovX);
    EXPECT_TRUE(ended[1].drawn == opened);
    // The reference is drawn on a fresh drawing state, so equality shows that nothing of the
    // interrupted pass is left in the picture.
    EXPECT_TRUE(ended[1].picture == ReferencePicture(opened));
}

} // namespace
