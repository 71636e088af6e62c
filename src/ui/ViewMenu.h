// The view window's menus: the menu bar (File, Edit, View, Help), a context
// menu (right click), and shortcuts that work in both windows. They keep and
// share a surface and its picture, undo and redo changes of the inputs, and
// bring back a closed control panel. Dropping a surface file on the view
// window opens it. The title names the surface file opened or saved last,
// marked while the inputs differ from it.
//
// Opening a surface (a file, an example, a dropped file) fills the input
// model at once and draws it, as a click of Start would, through the pass
// runner's StartWhenIdle (PassRunner.h tells how it meets a running pass).
#pragma once

#include "ui/RecentFiles.h"
#include "view/PassInputs.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class InputHistory;
class InputModel;
class PassRunner;
class QAction;
class QMenu;
class QWidget;
class ViewWindow;

class ViewMenu : public QObject {
    Q_OBJECT
  public:
    // Attaches the menu to the view window, which owns it from then on;
    // panel is the control panel it brings back.
    ViewMenu(ViewWindow& view, InputModel& model, PassRunner& runner, QWidget& panel);

    // What a file dialog asks for.
    enum class FileQuestion { OpenSurface, SaveSurface, SavePicture, SavePictureSvg };
    // Asks the user for a file name and returns it, or an empty name when
    // the user cancels. A file dialog unless replaced (as the tests do).
    std::function<QString(FileQuestion)> AskPath;

    QMenu* Menu = nullptr;         // the context menu
    QMenu* ExamplesMenu = nullptr; // one entry per example, by name
    // The menu bar's menus.
    QMenu* FileMenu = nullptr;
    QMenu* RecentMenu = nullptr; // File > Open Recent, the newest first
    QMenu* BarExamplesMenu = nullptr;
    QMenu* ExportMenu = nullptr; // File > Export
    QMenu* EditMenu = nullptr;
    QMenu* SettingsMenu = nullptr; // View
    QMenu* HelpMenu = nullptr;

    QAction* OpenSurfaceAction = nullptr;
    QAction* SaveSurfaceAction = nullptr;       // asks for a name (the context menu's)
    QAction* SaveSurfaceToFileAction = nullptr; // to the file of the title, or asks
    QAction* SaveSurfaceAsAction = nullptr;
    QAction* QuitAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* ManualAction = nullptr;
    QAction* AboutAction = nullptr;
    QAction* SavePictureAction = nullptr;
    QAction* SavePictureSvgAction = nullptr;
    QAction* CopyPictureAction = nullptr;
    QAction* ShowControlPanelAction = nullptr;

    // The work of the actions, once the file name is known. A failure is
    // shown in an error box and gives false; then nothing has changed: no
    // input, and no file (an existing one keeps its old contents).
    bool OpenSurface(const QString& path);
    bool SaveSurface(const QString& path);
    bool SavePicture(const QString& path);
    bool SavePictureSvg(const QString& path);
    void CopyPicture();
    void ShowControlPanel();
    // Steps back (forward) through the changes of the inputs and draws
    // them, as Start would.
    void Undo();
    void Redo();
    // Save Surface: to the file opened or saved last, or as a new one.
    void SaveSurfaceToFile();

    // The inputs in the model came from the surface file at path (given on
    // the command line): the title names it, Home goes back to its view,
    // and undo starts from it.
    void AdoptOpenedFile(const QString& path);

    // The surface file opened or saved last; empty at a plain start and
    // after opening an example.
    const QString& CurrentFile() const { return currentFile_; }
    InputHistory* History = nullptr;

    // The embedded examples, as paths of Qt resources, in the menu's order.
    static QStringList ExampleFiles();

  private:
    // The View menu: the drawing settings, then Show Control Panel.
    void FillViewMenu(QMenu& menu);
    // File > Export: the exports of the inputs and the picture.
    void FillExportMenu(QMenu& menu);
    void BuildMenuBar();
    void FillRecentMenu();
    void AddExamples(QMenu& menu);
    // The file now open (empty for none) holds these inputs.
    void SetCurrentFile(const QString& path, const QString& shownName);
    void UpdateTitle();
    void UpdateUndoActions();

    // Asks for a file name, then does the work with it.
    void Ask(FileQuestion question, bool (ViewMenu::*work)(const QString&));
    QString AskWithDialog(FileQuestion question);

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
    QWidget& panel_;
    RecentFiles recent_;
    QString plainTitle_;  // the view window's own title
    QString currentFile_; // see CurrentFile
    QString shownName_;   // the name the title begins with
    PassInputs fileInputs_;
};
