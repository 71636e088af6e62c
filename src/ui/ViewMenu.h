// The view window's menu: a context menu (right click) and shortcuts that keep
// and share a surface and its picture, and bring back a closed control panel.
// Dropping a surface file on the view window opens it.
//
// Opening a surface (a file, an example, a dropped file) fills the input
// model and draws it, as a click of Start would. While a drawing pass is
// running, the inputs are filled at once but the drawing waits until the
// running pass has returned: the running pass finishes its picture
// undisturbed, and the opened surface is then drawn on its own.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    QAction* OpenSurfaceAction = nullptr;
    QAction* SaveSurfaceAction = nullptr;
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

    // The embedded examples, as paths of Qt resources, in the menu's order.
    static QStringList ExampleFiles();

  private:
    // Asks for a file name, then does the work with it.
    void Ask(FileQuestion question, bool (ViewMenu::*work)(const QString&));
    QString AskWithDialog(FileQuestion question);

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
    QWidget& panel_;
    QString lastFolder_;
};
