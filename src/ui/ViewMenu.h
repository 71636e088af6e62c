// The view window's menus: the menu bar (File, Edit, View, Help), a context
// menu (right click), and shortcuts that work in both windows, each shown
// with the same keys wherever it appears. They ask for file names and hand
// opening, saving, Undo and Redo to the document; they share the picture and
// bring back a closed control panel. Dropping a surface file on the view
// window opens it. Opening a surface fills the input model at once and draws
// it, as a click of Start would, through the pass runner's StartWhenIdle
// (PassRunner.h tells how it meets a running pass).
#pragma once

#include "ui/RecentFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Document;
class InputModel;
class PassRunner;
class QAction;
class QMenu;
class QWidget;
class SurfacesPanel;
class ViewWindow;

class ViewMenu : public QObject {
    Q_OBJECT
  public:
    // Attaches the menu to the view window, which owns it from then on;
    // panel is the control panel it brings back, document the surface the
    // menus open, save and undo.
    ViewMenu(ViewWindow& view, InputModel& model, PassRunner& runner, QWidget& panel,
             Document& document);

    // What a file dialog asks for.
    enum class FileQuestion {
        OpenSurface,
        SaveSurface,
        SavePicture,
        SavePictureSvg,
        SavePicturePdf,
        SavePictureEps
    };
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
    // Asks for a name: the context menu's, shown with the keys of Save
    // Surface As, which does the same in the windows.
    QAction* SaveSurfaceAction = nullptr;
    QAction* SaveSurfaceToFileAction = nullptr; // to the file of the title, or asks
    QAction* SaveSurfaceAsAction = nullptr;
    QAction* QuitAction = nullptr;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;
    QAction* ManualAction = nullptr;
    QAction* AboutAction = nullptr;
    QAction* SavePictureAction = nullptr;
    QAction* SavePictureSvgAction = nullptr;
    QAction* SavePicturePdfAction = nullptr; // File menu only
    QAction* SavePictureEpsAction = nullptr; // File menu only
    QAction* CopyPictureAction = nullptr;
    QAction* ShowControlPanelAction = nullptr;
    QAction* SurfacesAction = nullptr; // View > Surfaces…

    // The work of the actions, once the file name is known. A failure is
    // shown in an error box and gives false; then no file has changed (an
    // existing one keeps its old contents).
    bool SavePicture(const QString& path);
    bool SavePictureSvg(const QString& path);
    bool SavePicturePdf(const QString& path);
    bool SavePictureEps(const QString& path);
    void CopyPicture();
    void ShowControlPanel();
    // The surfaces panel, made when first shown; null before.
    SurfacesPanel* Surfaces() const { return surfaces_; }
    void ShowSurfaces();
    // Save Surface: to the file opened or saved last, or as a new one.
    void SaveSurfaceToFile();

    // The embedded examples, as paths of Qt resources, in the menu's order.
    static QStringList ExampleFiles();

  private:
    // The View menu: the drawing settings, then the panels.
    void FillViewMenu(QMenu& menu);
    // File > Export: the exports of the inputs and the picture.
    void FillExportMenu(QMenu& menu);
    void BuildMenuBar();
    void FillRecentMenu();
    void AddExamples(QMenu& menu);
    void UpdateUndoActions();
    // The file was opened or saved: first among the recent ones.
    void AddRecent(const QString& path);

    // Asks for a file name, then does the work with it.
    void Ask(FileQuestion question, const std::function<bool(const QString&)>& work);
    QString AskWithDialog(FileQuestion question);
    // Save Picture as SVG, PDF or EPS: the last drawing again, as a vector
    // file, in an export job.
    bool SaveVectorPicture(const QString& path, FileQuestion question);

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
    QWidget& panel_;
    Document& document_;
    RecentFiles recent_;
    SurfacesPanel* surfaces_ = nullptr;
    // Between the view window and the surfaces panel, in pixels.
    static constexpr int kSurfacesGap = 10;
};
