// The view window's entries for the drawing settings: the exact view, its
// shading and smooth edges, the mesh density, and a picture that fits the
// window, and a light mesh while the view is turned. One set of actions per view window; every menu
// that offers them (the context menu, a menu bar) holds the same actions.
//
// A change of a setting is written into the input model and drawn as Start
// would draw it; the checks follow the model, so that an opened surface file
// or the command line shows its settings in the menu.
#pragma once

#include "view/DrawSettings.h"

#include <QObject>

#include <functional>
#include <optional>

class InputModel;
class PassRunner;
class QAction;
class QActionGroup;
class QColor;
class QMenu;
class ViewWindow;

class DrawingSettingsMenu : public QObject {
    Q_OBJECT
  public:
    // Owned by the view window.
    DrawingSettingsMenu(ViewWindow& view, InputModel& model, PassRunner& runner);

    QAction* ExactViewAction = nullptr;   // checkable: settings.mode
    QAction* ShadingAction = nullptr;     // checkable, in the exact view only
    QAction* SmoothAction = nullptr;      // checkable, in the exact view only
    QAction* ParallelAction = nullptr;    // checkable: settings.projection
    QAction* CrossingsAction = nullptr;   // checkable, in the exact view only
    QAction* MeshDensityAction = nullptr; // asks for the density
    // Threads: All cores, then counts of threads (settings.threads); the
    // picture is the same for each.
    QMenu* ThreadsMenu = nullptr;
    QAction* FitPictureAction = nullptr; // checkable, off at every start
    QAction* ColourAction = nullptr;     // asks for colour by a function
    QAction* AxesAction = nullptr;       // checkable: settings.axes.shown
    // The Mesh Lines submenu: On, Off and Every N-th… checkable as one
    // choice, and Line Colour….
    QMenu* MeshLinesMenu = nullptr;
    QAction* LinesOnAction = nullptr;
    QAction* LinesOffAction = nullptr;
    QAction* LinesEveryAction = nullptr; // asks for N
    QAction* LineColourAction = nullptr; // asks for the colour
    QAction* LightMeshAction = nullptr;  // checkable, on at every start

    // Asks for the density, starting from the one given; nothing when the
    // user cancels. The mesh dialog unless replaced (as the tests do).
    std::function<std::optional<MeshDensity>(MeshDensity)> AskMesh;
    // The same for colour by a function, the step of the mesh lines (2 or
    // more) and their colour.
    std::function<std::optional<ColourSettings>(const ColourSettings&)> AskColour;
    std::function<std::optional<int>(int)> AskLineStep;
    std::function<std::optional<Color>(Color)> AskLineColour;

    // Writes the density of the selected surface into the model and draws it.
    void SetMeshDensity(MeshDensity mesh);
    // The picture takes the window's client size now and as the window is
    // resized (on), or keeps the size it has (off).
    void SetFitPicture(bool fit);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Changes the settings by edit, writes them into the model and draws.
    void Change(const std::function<void(DrawSettings&)>& edit);
    // The checks and what is enabled, as the model's settings stand.
    void ShowSettings();
    // A picture of the window's client size, its top bound completed for it,
    // drawn again if a picture was shown.
    void FitToWindow();

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
};

// Adds the drawing settings' entries to the menu: Exact view, Shading,
// Smooth edges, Self-Crossing Curves, Mesh density…, Threads, Fit picture to window and Light Mesh
// While Turning. The actions are
// made at the first call for a view window and shared by later ones.
DrawingSettingsMenu& AddDrawingSettingsActions(QMenu& menu, ViewWindow& view, InputModel& model,
                                               PassRunner& runner);
