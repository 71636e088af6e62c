// The menu entries for the user's constants and the exports: "Constants…"
// opens the constants panel, "Export Mesh…" writes the surface as a mesh
// file, "Export Animation…" draws frames into a folder or an animated GIF.
// One object per view window holds the entries, the panel and the dialogs;
// every menu that offers them (the context menu, a menu bar) adds the same
// actions through AddConstantsAndExportActions.
#pragma once

#include "animation/Animation.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ConstantsPanel;
class InputModel;
class PassRunner;
class QAction;
class QMenu;
class QWidget;
class ViewWindow;

// What the mesh export dialog asks for.
struct MeshExportRequest {
    QString path;           // ending in .obj, .stl or .ply
    double thickness = 0.0; // 0: the bare surface
};

// What the animation export dialog asks for.
struct AnimationExportRequest {
    AnimationSweep sweep;
    QString target; // an existing folder, or a name ending in .gif
    int fps = 25;
};

class ConstantsAndExports : public QObject {
    Q_OBJECT
  public:
    ConstantsAndExports(ViewWindow& view, InputModel& model, PassRunner& runner);

    QAction* ConstantsAction = nullptr;
    QAction* ExportMeshAction = nullptr;
    QAction* ExportAnimationAction = nullptr;

    // The dialogs: each returns what the user filled in, or nothing when the
    // user cancels. Dialogs unless replaced (as the tests do).
    std::function<std::optional<MeshExportRequest>()> AskMesh;
    std::function<std::optional<AnimationExportRequest>()> AskAnimation;

    // The panel, made when first shown; null before.
    ConstantsPanel* Panel() const { return panel_; }
    void ShowConstants();

    // The work of the exports, once the values are known. A failure is shown
    // in an error box and gives false; a success is told in a message box
    // (with the undefined points, or the frames that failed).
    bool ExportMesh(const MeshExportRequest& request);
    bool ExportAnimation(const AnimationExportRequest& request);

  private:
    // Between the view window and the constants panel, in pixels.
    static constexpr int kPanelGap = 10;
    // The inputs of the picture shown: as the last drawing drew them, or
    // the model's before the first.
    PassInputs ShownInputs() const;
    void PlaceBelowView(QWidget& panel) const;
    std::optional<MeshExportRequest> AskMeshWithDialog();
    std::optional<AnimationExportRequest> AskAnimationWithDialog();

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
    ConstantsPanel* panel_ = nullptr;
};

// The view window's one ConstantsAndExports, made when it has none yet.
ConstantsAndExports& ConstantsAndExportsOf(ViewWindow& view, InputModel& model, PassRunner& runner);

// Adds the three entries to menu and returns the view window's
// ConstantsAndExports.
ConstantsAndExports& AddConstantsAndExportActions(QMenu& menu, ViewWindow& view, InputModel& model,
                                                  PassRunner& runner);
