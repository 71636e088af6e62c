#include "ui/DrawingSettingsMenu.h"

#include "ui/InputModel.h"
#include "ui/MeshDensityDialog.h"
#include "ui/PassRunner.h"
#include "ui/ViewWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {

// How soon a fit that waits for a running pass tries again, in milliseconds.
constexpr int kFitRetryMs = 10;

QAction* MakeAction(QObject* parent, const char* name, const char* text, bool checkable) {
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

} // namespace

DrawingSettingsMenu::DrawingSettingsMenu(ViewWindow& view, InputModel& model, PassRunner& runner)
    : QObject(&view), view_(view), model_(model), runner_(runner) {
    setObjectName(QStringLiteral("DrawingSettingsMenu"));
    AskMesh = [this](MeshDensity current) { return AskMeshDensity(&view_, current); };

    ExactViewAction = MakeAction(this, "ExactView", "Exact view", true);
    ShadingAction = MakeAction(this, "Shading", "Shading", true);
    SmoothAction = MakeAction(this, "SmoothEdges", "Smooth edges", true);
    MeshDensityAction = MakeAction(this, "MeshDensity", "Mesh density…", false);
    FitPictureAction = MakeAction(this, "FitPicture", "Fit picture to window", true);
    LightMeshAction = MakeAction(this, "LightMesh", "Light Mesh While Turning", true);
    LightMeshAction->setChecked(runner_.LightMeshOn());

    // triggered, not toggled: only the user's click changes the settings;
    // the checks that follow the model do not.
    connect(ExactViewAction, &QAction::triggered, this, [this](bool on) {
        Change([on](DrawSettings& s) { s.mode = on ? DrawMode::Exact : DrawMode::Classic; });
    });
    connect(ShadingAction, &QAction::triggered, this,
            [this](bool on) { Change([on](DrawSettings& s) { s.shading = on; }); });
    connect(SmoothAction, &QAction::triggered, this,
            [this](bool on) { Change([on](DrawSettings& s) { s.smooth = on; }); });
    connect(MeshDensityAction, &QAction::triggered, this, [this] {
        const MeshDensity current = model_.Inputs().settings.mesh;
        if (const std::optional<MeshDensity> mesh = AskMesh(current); mesh && *mesh != current)
            SetMeshDensity(*mesh);
    });
    connect(FitPictureAction, &QAction::toggled, this, &DrawingSettingsMenu::SetFitPicture);
    // A setting of the window, not of the surface: no picture changes.
    connect(LightMeshAction, &QAction::toggled, this,
            [this](bool on) { runner_.SetLightMesh(on); });

    // Shortcuts given to them later work without the menu open.
    view_.addActions({ExactViewAction, ShadingAction, SmoothAction, MeshDensityAction,
                      FitPictureAction, LightMeshAction});

    connect(&model_, &InputModel::SettingsChanged, this, &DrawingSettingsMenu::ShowSettings);
    ShowSettings();
    view_.installEventFilter(this);
}

void DrawingSettingsMenu::SetMeshDensity(MeshDensity mesh) {
    Change([mesh](DrawSettings& s) { s.mesh = mesh; });
}

void DrawingSettingsMenu::Change(const std::function<void(DrawSettings&)>& edit) {
    DrawSettings settings = model_.Inputs().settings;
    edit(settings);
    model_.SetSettings(settings, InputModel::Step::Ends);
    runner_.StartWhenIdleAfterThisEvent();
}

void DrawingSettingsMenu::ShowSettings() {
    const DrawSettings& settings = model_.Inputs().settings;
    const bool exact = settings.mode == DrawMode::Exact;
    ExactViewAction->setChecked(exact);
    ShadingAction->setChecked(settings.shading);
    SmoothAction->setChecked(settings.smooth);
    ShadingAction->setEnabled(exact);
    SmoothAction->setEnabled(exact);
}

void DrawingSettingsMenu::SetFitPicture(bool fit) {
    if (FitPictureAction->isChecked() != fit) FitPictureAction->setChecked(fit);
    if (fit) FitToWindow();
}

bool DrawingSettingsMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize && FitPictureAction->isChecked())
        // Once the resize is done, and outside the handler that caused it.
        QTimer::singleShot(0, this, &DrawingSettingsMenu::FitToWindow);
    return QObject::eventFilter(watched, event);
}

void DrawingSettingsMenu::FitToWindow() {
    if (!FitPictureAction->isChecked()) return;
    const int width = std::max(1, view_.ClientWidth());
    const int height = std::max(1, view_.ClientHeight());
    const PixelSurface& picture = view_.State().Surface;
    if (picture.Width() == width && picture.Height() == height) return;
    if (runner_.Drawing() || view_.Dragging()) {
        // A running pass draws into the picture: it stops at the end of its
        // layer, and the picture takes the new size after it. A drag keeps
        // its pictures until the mouse is let go.
        if (runner_.Drawing()) runner_.ChangedByHand();
        QTimer::singleShot(kFitRetryMs, this, &DrawingSettingsMenu::FitToWindow);
        return;
    }
    const bool drawn = runner_.DrawnInputs().has_value();
    view_.SetImageSize(width, height);
    if (!drawn) return;
    // As a bound edit is left: the top bound for the new proportions.
    if (!runner_.CompleteTopBound()) return;
    model_.EndStep();
    runner_.ChangedByHand();
}

DrawingSettingsMenu& AddDrawingSettingsActions(QMenu& menu, ViewWindow& view, InputModel& model,
                                               PassRunner& runner) {
    auto* actions = view.findChild<DrawingSettingsMenu*>(QString(), Qt::FindDirectChildrenOnly);
    if (!actions) actions = new DrawingSettingsMenu(view, model, runner);
    menu.addAction(actions->ExactViewAction);
    menu.addAction(actions->ShadingAction);
    menu.addAction(actions->SmoothAction);
    menu.addAction(actions->MeshDensityAction);
    menu.addSeparator();
    menu.addAction(actions->FitPictureAction);
    menu.addAction(actions->LightMeshAction);
    return *actions;
}
