// The view window's menu bar: its entries, the file in the title, undo and
// redo of the inputs, recent files, Home and the Help texts.
#include "UiTestSupport.h"
#include "core/Version.h"
#include "ui/ControlPanel.h"
#include "ui/HelpTexts.h"
#include "ui/InputHistory.h"
#include "ui/RecentFiles.h"
#include "ui/ViewMenu.h"
#include "ui/Viewer.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The entries of a menu by their texts, "-" for a separator.
QStringList Entries(const QMenu* menu) {
    // The texts keep their ampersands and the menu's order, so a changed mnemonic or a moved entry
    // fails a comparison just as a missing entry does.
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Puts a fixed answer in place of the question for a file name: whichever question is asked gets
// the same path. The path is captured by value, so a temporary may be passed, and the answer stays
// in force until the next call replaces it.
void Answer(ViewMenu& menu, const QString& path) {
    menu.AskPath = [path](ViewMenu::FileQuestion) { return path; };
}

// Sends the press straight to the widget, so neither focus nor an active window is needed.
// sendEvent returns once the event has been handled and does not take ownership, so the event may
// live on the stack. No release follows.
void PressKey(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

} // namespace

TEST(MenuBar, HoldsFileEditViewAndHelpWithShortcutsInBothWindows) {
    Viewer viewer;
    ViewMenu& menu = *viewer.Menu;
    const QList<QAction*> bar = viewer.Draw3D->Bar->actions();
    // Asserted rather than expected, because the loop below indexes four entries.
    ASSERT_EQ(bar.size(), 4);
    const QMenu* const menus[] = {menu.FileMenu, menu.EditMenu, menu.SettingsMenu, menu.HelpMenu};
    const char* const titles[] = {"&File", "&Edit", "&View", "&Help"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar[i]->menu(), menus[i]);
        EXPECT_EQ(bar[i]->text(), QString::fromLatin1(titles[i]));
    }
    EXPECT_EQ(Entries(menu.FileMenu),
              QStringList({"&Open Surface…", "Open &Recent", "&Examples", "-", "Save Sur&face",
                           "Save Surface &As…", "&Save Picture…", "Save Picture at Si&ze…",
                           "Save Picture as S&VG…", "Save Picture as P&DF…",
                           "Save Picture as E&PS…", "&Export", "-", "&Quit"}));
    EXPECT_EQ(Entries(menu.EditMenu), QStringList({"&Undo", "&Redo", "-", "&Copy Picture"}));
    EXPECT_EQ(Entries(menu.SettingsMenu),
              QStringList({"Exact view", "Shading", "Smooth edges", "Parallel Projection",
                           "Self-Crossing Curves", "Mesh density…", "Threads", "Mesh Lines",
                           "Colour by Function…", "Axes", "-", "Fit picture to window",
                           "Light Mesh While Turning", "-", "Co&nstants…", "&Surfaces…",
                           "Show Control &Panel"}));
    EXPECT_EQ(Entries(menu.ExportMenu), QStringList({"Export &Mesh…", "Export &Animation…"}));
    EXPECT_EQ(Entries(menu.HelpMenu), QStringList({"&Manual", "&About linpersp"}));
    // The examples hang in two menus, which must offer the same entries in the same order.
    EXPECT_EQ(Entries(menu.BarExamplesMenu), Entries(menu.ExamplesMenu));
    EXPECT_EQ(menu.UndoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(menu.RedoAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_EQ(menu.QuitAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    for (const QMenu* m :
         {menu.FileMenu, menu.ExportMenu, menu.EditMenu, menu.SettingsMenu, menu.HelpMenu})
        for (QAction* action : m->actions()) {
            // Separators and entries that open a submenu are skipped. Every other action must
            // belong to both windows, because Qt by default lets a shortcut work only in the
            // windows whose widgets hold its action.
            if (action->isSeparator() || action->menu()) continue;
            SCOPED_TRACE(action->text().toStdString());
            EXPECT_TRUE(viewer.Draw3D->actions().contains(action));
            EXPECT_TRUE(viewer.Control_Panel->actions().contains(action));
        }
}

TEST(MenuBar, SavingAndOpeningNameTheFileInTheTitleMarkedWhileTheInputsDiffer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Viewer viewer;
    ViewMenu& menu = *viewer.Menu;
    ViewWindow& view = *viewer.Draw3D;
    const QString plain = QStringLiteral("Param Plane - Hide of Edges");
    EXPECT_EQ(view.windowTitle(), plain);

    // Save Surface without a file asks for one.
    const QString path = dir.filePath(QStringLiteral("first.lps"));
    viewer.Model.SetText(&PassInputs::Alfa, "40", InputModel::Step::Continues);
    Answer(menu, path);
    menu.SaveSurfaceToFileAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    // windowTitle() returns the raw text with Qt's [*] placeholder still in it. Whether the mark
    // is shown there depends on isWindowModified(), which is therefore checked separately.
    EXPECT_TRUE(view.windowTitle().startsWith(QStringLiteral("first.lps[*]")));
    EXPECT_TRUE(view.windowTitle().endsWith(plain));
    EXPECT_FALSE(view.isWindowModified());

    // first.lps holds 40 at this point, so 50 makes the inputs differ from the file.
    viewer.Model.SetText(&PassInputs::Alfa, "50", InputModel::Step::Continues);
    EXPECT_TRUE(view.isWindowModified());
    // Now it saves to the file without asking.
    Answer(menu, QString());
    // Had this save asked, it would have been given an empty path. The cleared mark shows that 50
    // was saved, and opening first.lps further down reads it back.
    menu.SaveSurfaceToFileAction->trigger();
    EXPECT_FALSE(view.isWindowModified());

    viewer.Model.SetText(&PassInputs::Alfa, "60", InputModel::Step::Continues);
    Answer(menu, dir.filePath(QStringLiteral("second.lps")));
    menu.SaveSurfaceAsAction->trigger();
    EXPECT_TRUE(view.windowTitle().startsWith(QStringLiteral("second.lps")));

    Answer(menu, path);
    menu.OpenSurfaceAction->trigger();
    // 60 went only into second.lps. Reading 50 here shows that Save Surface As left first.lps
    // alone, and that opening replaced the inputs.
    EXPECT_EQ(viewer.Model.Text(&PassInputs::Alfa), "50");
    EXPECT_TRUE(view.windowTitle().startsWith(QStringLiteral("first.lps")));
    EXPECT_FALSE(view.isWindowModified());
    EXPECT_EQ(viewer.Doc->CurrentFile(), path);

    // The newest first, in the menu and for the next run.
    const QStringList recent = RecentFiles().Files();
    // At least two, not exactly two: the list is kept in the settings, not in this viewer, so it
    // may hold entries from elsewhere in the run.
    ASSERT_GE(recent.size(), 2);
    // first.lps was saved before second.lps but opened after it, so the opening must have moved it
    // back to the front.
    EXPECT_EQ(recent[0], QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(recent[1], QFileInfo(dir.filePath(QStringLiteral("second.lps"))).absoluteFilePath());
    ASSERT_FALSE(menu.RecentMenu->actions().isEmpty());
    EXPECT_EQ(menu.RecentMenu->actions().constFirst()->text(), QStringLiteral("first.lps"));
    EXPECT_EQ(RecentFiles().LastFolder(), QFileInfo(path).absolutePath());

    // An example is named, but is no file to save to.
    menu.BarExamplesMenu->actions().constFirst()->trigger();
    EXPECT_TRUE(
        view.windowTitle().startsWith(QFileInfo(ViewMenu::ExampleFiles().constFirst()).fileName()));
    EXPECT_TRUE(viewer.Doc->CurrentFile().isEmpty());
}

TEST(MenuBar, UndoAndRedoWalkThroughADragAZoomAnOpenAndAnEdit) {
    Viewer viewer;
    ViewMenu& menu = *viewer.Menu;
    TControl_Panel& panel = *viewer.Control_Panel;
    SurfaceImage& image = *viewer.Draw3D->Image;
    panel.Start_Button->click();
    // Drawing with Start changes no inputs, so it leaves nothing to undo.
    EXPECT_FALSE(menu.UndoAction->isEnabled());

    // The inputs after each action: 0 at the start, 1 after the drag, 2 after the wheel, 3 after
    // the opened example, 4 after the edit of EditD.
    std::vector<PassInputs> steps{viewer.Model.Inputs()};
    // The press, four moves and release must count as one step: below, a single Undo leads from
    // steps[1] to steps[0].
    SendMouse(image, QEvent::MouseButtonPress, {250, 250});
    for (int x = 260; x <= 290; x += 10)
        SendMouse(image, QEvent::MouseMove, {x, 260});
    SendMouse(image, QEvent::MouseButtonRelease, {290, 260}, Qt::NoButton);
    Settle(viewer);
    steps.push_back(viewer.Model.Inputs());
    SendWheel(image, {200, 200}, 120);
    Settle(viewer);
    steps.push_back(viewer.Model.Inputs());
    viewer.Doc->Open(ViewMenu::ExampleFiles().constFirst());
    steps.push_back(viewer.Model.Inputs());
    // Qt delivers focus changes only in an active window. The focus goes into the edit and on to
    // Start, as when a user types a value and tabs away.
    Activate(panel);
    panel.EditD->setFocus(Qt::TabFocusReason);
    panel.EditD->setText(QStringLiteral("33"));
    panel.Start_Button->setFocus(Qt::TabFocusReason);
    steps.push_back(viewer.Model.Inputs());
    // Neighbouring states must differ, or an Undo that did nothing would pass the checks below.
    for (std::size_t i = 1; i < steps.size(); ++i)
        ASSERT_NE(steps[i], steps[i - 1]) << i;

    // Back to the start, each step drawn as Start would; Ctrl+Z in the
    // control panel does the first.
    QTest::keyClick(panel.Start_Button, Qt::Key_Z, Qt::ControlModifier);
    WaitUntilDrawn(viewer);
    EXPECT_EQ(viewer.Model.Inputs(), steps[3]);
    // The index is unsigned, so it is tested before it is decremented. With five states it starts
    // at 3 and the body sees 2, 1 and 0; steps[3] was already reached by Ctrl+Z.
    for (std::size_t i = steps.size() - 2; i-- > 0;) {
        menu.UndoAction->trigger();
        WaitUntilDrawn(viewer);
        EXPECT_EQ(viewer.Model.Inputs(), steps[i]) << i;
        // The model alone would not show that the picture followed, so the inputs last drawn and
        // the panel's text are compared too.
        EXPECT_EQ(viewer.Runner->DrawnInputs(), steps[i]) << i;
        EXPECT_EQ(panel.EditAlfa->text().toStdString(), steps[i].Alfa);
    }
    // Four undos have used up the four changes between the five states.
    EXPECT_FALSE(menu.UndoAction->isEnabled());
    for (std::size_t i = 1; i < steps.size(); ++i) {
        menu.RedoAction->trigger();
        WaitUntilDrawn(viewer);
        EXPECT_EQ(viewer.Model.Inputs(), steps[i]) << i;
        EXPECT_EQ(viewer.Runner->DrawnInputs(), steps[i]) << i;
    }
    EXPECT_FALSE(menu.RedoAction->isEnabled());

    // A new change after an undo drops what could have been redone.
    menu.UndoAction->trigger();
    // The undo just before led from steps[4] to steps[3]. EndStep closes this edit, so that the
    // next Undo takes back Beta alone and arrives at steps[3] again.
    viewer.Model.SetText(&PassInputs::Beta, "12", InputModel::Step::Continues);
    viewer.Model.EndStep();
    EXPECT_FALSE(menu.RedoAction->isEnabled());
    menu.UndoAction->trigger();
    EXPECT_EQ(viewer.Model.Inputs(), steps[3]);
}

TEST(MenuBar, HomeGoesBackToTheViewOfTheFileOpenedLast) {
    Viewer viewer;
    ViewWindow& view = *viewer.Draw3D;
    PressKey(view, Qt::Key_Left);
    PressKey(view, Qt::Key_Home);
    // With no file opened, Home leads to the default inputs.
    EXPECT_EQ(viewer.Model.Inputs(), PassInputs());

    QString torus;
    // Found by its name, so the order of the examples does not matter.
    for (const QString& example : ViewMenu::ExampleFiles())
        if (example.endsWith(QStringLiteral("torus.lps"))) torus = example;
    ASSERT_FALSE(torus.isEmpty());
    ASSERT_TRUE(viewer.Doc->Open(torus));
    const PassInputs opened = viewer.Model.Inputs();
    PressKey(view, Qt::Key_Left);
    PressKey(view, Qt::Key_Plus);
    // Makes sure the keys did move the view; otherwise Home would have nothing to bring back.
    ASSERT_NE(viewer.Model.Inputs(), opened);
    PressKey(view, Qt::Key_Home);
    Settle(viewer);
    EXPECT_EQ(viewer.Model.Inputs(), opened);
}

TEST(MenuBar, AFileGivenOnTheCommandLineIsNamedAndIsHome) {
    Viewer viewer;
    PassInputs file;
    file.Alfa = "70";
    viewer.Model.SetInputs(file, InputModel::Step::Continues);
    // The inputs are already in the model when the path is adopted. From then on they are the
    // state that the modified mark and Home refer to, and setting them must not count as a step to
    // undo.
    viewer.Doc->AdoptOpenedFile(QStringLiteral("/somewhere/given.lps"));
    EXPECT_TRUE(viewer.Draw3D->windowTitle().startsWith(QStringLiteral("given.lps")));
    EXPECT_FALSE(viewer.Draw3D->isWindowModified());
    EXPECT_FALSE(viewer.Menu->UndoAction->isEnabled());
    PressKey(*viewer.Draw3D, Qt::Key_Left);
    EXPECT_TRUE(viewer.Draw3D->isWindowModified());
    PressKey(*viewer.Draw3D, Qt::Key_Home);
    Settle(viewer);
    EXPECT_EQ(viewer.Model.Inputs(), file);
}

TEST(MenuBar, QuitClosesTheViewWindowAndEndsTheProgram) {
    Viewer viewer;
    ASSERT_TRUE(viewer.Draw3D->isVisible());
    // The timer fires only once exec() runs its loop. Quitting before that would have no effect on
    // a loop started later.
    QTimer::singleShot(0, viewer.Menu, [&viewer] { viewer.Menu->QuitAction->trigger(); });
    // Ends the loop if nothing else does, so that a fault fails the test
    // instead of hanging it.
    QTimer::singleShot(60000, viewer.Menu, [] { QCoreApplication::exit(99); });
    // 0 comes from an ordinary quit, 99 from the guard. Both timers have the menu as context, so a
    // guard still waiting dies with the viewer and cannot end a later test's loop.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(viewer.Draw3D->isVisible());
}

TEST(RecentFiles, KeepsTheTenNewestFirstInTheSettingsOfTheRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only paths are made here, no files, so the list must keep entries without asking whether
    // they exist.
    auto file = [&dir](int i) { return dir.filePath(QStringLiteral("f%1.lps").arg(i)); };
    for (int i = 0; i < 12; ++i)
        RecentFiles().Add(file(i));
    // After f0 to f11 the list holds f11 down to f2. Adding f5 again must move it rather than
    // repeat it, giving f5, f11, f10 and so on, still ten long.
    RecentFiles().Add(file(5));
    const QStringList files = RecentFiles().Files();
    // Asserted first, since the entries are indexed below.
    ASSERT_EQ(files.size(), RecentFiles::kMaxFiles);
    EXPECT_EQ(files[0], file(5));
    EXPECT_EQ(files[1], file(11));
    EXPECT_EQ(files.count(file(5)), 1);
    EXPECT_FALSE(files.contains(file(1)));
    // Never the user's own settings.
    const QString stored = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("linpersp"), QStringLiteral("linpersp"))
                               .fileName();
    EXPECT_TRUE(stored.startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))))
        << stored.toStdString();
}

TEST(Help, TheManualShowsThePageAndAboutTheVersion) {
    const QString manual = ManualText();
    EXPECT_TRUE(manual.contains(QStringLiteral("SYNOPSIS"))) << manual.left(200).toStdString();
    EXPECT_TRUE(manual.contains(QStringLiteral("linpersp")));
    // Formatted manual pages can mark bold and underlined letters by overstriking with backspaces;
    // none may be left in the text shown.
    EXPECT_FALSE(manual.contains(QChar(u'\b')));
    EXPECT_TRUE(AboutText().contains(QString::fromLatin1(kLinperspVersion)));
}
