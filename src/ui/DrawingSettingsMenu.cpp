/*
 * Turns clicks in the drawing menu into changes of the model's draw settings, and keeps the check
 * marks in step with the model. A click usually runs through Change, which writes the edited
 * settings back to the model and asks the runner for a pass; the model's SettingsChanged signal
 * then leads to ShowSettings, which sets checks, enabled states and captions from the model alone.
 * Fitting the picture to the window and the light mesh are not draw settings: the first lives in
 * its action's check and is driven by resize events, the second in the runner.
 */
#include "ui/DrawingSettingsMenu.h"

#include "ui/ColourDialog.h"
#include "ui/InputModel.h"
#include "ui/MeshDensityDialog.h"
#include "ui/PassRunner.h"
#include "ui/ViewWindow.h"
#include "view/SameViewAtSize.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QEvent>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace {

// How soon a fit that waits for a running pass tries again, in milliseconds.
constexpr int kFitRetryMs = 10;

// The captions are read as UTF-8 because several hold the character "…"; the action belongs to
// parent, which deletes it.
QAction* MakeAction(QObject* parent, const char* name, const char* text, bool checkable) {
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

// The counts of threads offered besides All cores: 1, and the powers of 2 up
// to the cores there are.
QList<int> ThreadCounts() {
    // hardware_concurrency may give 0 when the number of cores is unknown; the lower limit of 1
    // keeps the list from being empty.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    QList<int> counts;
    // With 12 cores this gives 1, 2, 4 and 8; with more than 256 cores the list still ends at 256.
    for (unsigned count = 1; count <= cores && count <= 256; count *= 2)
        counts.append(static_cast<int>(count));
    return counts;
}

} // namespace

// The view window becomes the parent and so owns this object; the model and the runner are only
// referred to and must outlive it. Every action has to exist before ShowSettings runs at the end,
// since it touches nearly all of them.
DrawingSettingsMenu::DrawingSettingsMenu(ViewWindow& view, InputModel& model, PassRunner& runner)
    : QObject(&view), view_(view), model_(model), runner_(runner) {
    setObjectName(QStringLiteral("DrawingSettingsMenu"));
    // The click handlers call these questions through the members at the time of the click, so
    // whatever is assigned then is what gets asked. An empty answer means cancelled.
    AskMesh = [this](MeshDensity current) { return AskMeshDensity(&view_, current); };
    AskColour = [this](const ColourSettings& current) {
        return AskColourSettings(&view_, current);
    };
    AskLineStep = [this](int current) -> std::optional<int> {
        bool ok = false;
        // The present step may be 0 (off) or 1 (every line), both below the dialog's minimum, so
        // the proposal is then 2. A cancelled dialog still returns a number; only ok tells the two
        // cases apart.
        const int step = QInputDialog::getInt(&view_, QStringLiteral("Mesh Lines"),
                                              QStringLiteral("Draw every N-th line, N:"),
                                              std::max(current, 2), 2, kMaxMeshSteps, 1, &ok);
        return ok ? std::optional<int>(step) : std::nullopt;
    };
    AskLineColour = [this](Color current) -> std::optional<Color> {
        const QColor chosen =
            QColorDialog::getColor(QColor(current.red, current.green, current.blue), &view_,
                                   QStringLiteral("Line Colour"));
        // A cancelled colour dialog returns an invalid colour.
        if (!chosen.isValid()) return std::nullopt;
        return Color{static_cast<std::uint8_t>(chosen.red()),
                     static_cast<std::uint8_t>(chosen.green()),
                     static_cast<std::uint8_t>(chosen.blue())};
    };

    ExactViewAction = MakeAction(this, "ExactView", "Exact view", true);
    ShadingAction = MakeAction(this, "Shading", "Shading", true);
    SmoothAction = MakeAction(this, "SmoothEdges", "Smooth edges", true);
    ParallelAction = MakeAction(this, "ParallelProjection", "Parallel Projection", true);
    CrossingsAction = MakeAction(this, "SelfCrossings", "Self-Crossing Curves", true);
    MeshDensityAction = MakeAction(this, "MeshDensity", "Mesh density…", false);
    FitPictureAction = MakeAction(this, "FitPicture", "Fit picture to window", true);
    ThreadsMenu = new QMenu(QStringLiteral("Threads"), &view_);
    ThreadsMenu->setObjectName(QStringLiteral("Threads"));
    auto* threadsGroup = new QActionGroup(this);
    // The value 0 stands for all cores and heads the list, ahead of the fixed counts.
    for (const int count : QList<int>{0} + ThreadCounts()) {
        QAction* action = count == 0
                              ? MakeAction(this, "AllCores", "All cores", true)
                              : MakeAction(this, "", QByteArray::number(count).constData(), true);
        // ShowSettings compares this number with the settings to find the entry to check.
        action->setData(count);
        threadsGroup->addAction(action);
        ThreadsMenu->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, count] { Change([count](DrawSettings& s) { s.threads = count; }); });
    }
    ColourAction = MakeAction(this, "ColourByFunction", "Colour by Function…", false);
    AxesAction = MakeAction(this, "Axes", "Axes", true);
    MeshLinesMenu = new QMenu(QStringLiteral("Mesh Lines"), &view_);
    MeshLinesMenu->setObjectName(QStringLiteral("MeshLinesMenu"));
    LinesOnAction = MakeAction(this, "MeshLinesOn", "On", true);
    LinesOffAction = MakeAction(this, "MeshLinesOff", "Off", true);
    LinesEveryAction = MakeAction(this, "MeshLinesEvery", "Every N-th…", true);
    LineColourAction = MakeAction(this, "LineColour", "Line Colour…", false);
    auto* lineChoice = new QActionGroup(this);
    // The group is exclusive, so checking one of the three clears the other two.
    for (QAction* action : {LinesOnAction, LinesOffAction, LinesEveryAction}) {
        lineChoice->addAction(action);
        MeshLinesMenu->addAction(action);
    }
    MeshLinesMenu->addSeparator();
    MeshLinesMenu->addAction(LineColourAction);
    LightMeshAction = MakeAction(this, "LightMesh", "Light Mesh While Turning", true);
    // Set before the toggled signal is connected below, so taking over the runner's state does not
    // write it back to the runner.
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
    connect(ParallelAction, &QAction::triggered, this, [this](bool on) {
        Change([on](DrawSettings& s) {
            s.projection = on ? Projection::Parallel : Projection::Central;
        });
    });
    connect(CrossingsAction, &QAction::triggered, this,
            [this](bool on) { Change([on](DrawSettings& s) { s.selfCrossings = on; }); });
    connect(MeshDensityAction, &QAction::triggered, this, [this] {
        const MeshDensity current = model_.SelectedMesh();
        // A cancelled or unchanged answer stops here: no step is recorded and nothing is drawn
        // again.
        if (const std::optional<MeshDensity> mesh = AskMesh(current); mesh && *mesh != current)
            SetMeshDensity(*mesh);
    });
    // Here toggled is right, because the check itself is the state: a change by code has to start
    // or stop the fitting just as a click does.
    connect(FitPictureAction, &QAction::toggled, this, &DrawingSettingsMenu::SetFitPicture);
    connect(ColourAction, &QAction::triggered, this, [this] {
        const ColourSettings current = model_.Inputs().settings.colour;
        if (const std::optional<ColourSettings> colour = AskColour(current);
            colour && *colour != current)
            Change([&colour](DrawSettings& s) { s.colour = *colour; });
    });
    connect(AxesAction, &QAction::triggered, this,
            [this](bool on) { Change([on](DrawSettings& s) { s.axes.shown = on; }); });
    connect(LinesOnAction, &QAction::triggered, this,
            [this] { Change([](DrawSettings& s) { s.lines.step = 1; }); });
    connect(LinesOffAction, &QAction::triggered, this,
            [this] { Change([](DrawSettings& s) { s.lines.step = 0; }); });
    // The click has moved the check to this action before the question is asked. If the answer is
    // cancelled or the same number, the model does not change and sends no signal, so the check
    // must be put back by hand.
    connect(LinesEveryAction, &QAction::triggered, this, [this] {
        const int current = model_.Inputs().settings.lines.step;
        const std::optional<int> step = AskLineStep(current);
        if (step && *step != current)
            Change([step](DrawSettings& s) { s.lines.step = *step; });
        else
            ShowSettings(); // the check back where it was
    });
    connect(LineColourAction, &QAction::triggered, this, [this] {
        const Color current = model_.Inputs().settings.lines.color;
        if (const std::optional<Color> color = AskLineColour(current); color && *color != current)
            Change([color](DrawSettings& s) { s.lines.color = *color; });
    });

    // A setting of the window, not of the surface: no picture changes.
    connect(LightMeshAction, &QAction::toggled, this,
            [this](bool on) { runner_.SetLightMesh(on); });

    // Shortcuts given to them later work without the menu open.
    view_.addActions({ExactViewAction, ShadingAction, SmoothAction, ParallelAction, CrossingsAction,
                      MeshDensityAction, FitPictureAction, ColourAction, AxesAction,
                      LightMeshAction});

    connect(&model_, &InputModel::SettingsChanged, this, &DrawingSettingsMenu::ShowSettings);
    ShowSettings();
    view_.installEventFilter(this);
}

// The mesh is set for the selected surface through a model call of its own, so this does not go
// through Change.
void DrawingSettingsMenu::SetMeshDensity(MeshDensity mesh) {
    model_.SetSelectedMesh(mesh, InputModel::Step::Ends);
    runner_.StartWhenIdleAfterThisEvent();
}

// Edits a copy and hands it over in one piece, so an edit of several fields is still one step. The
// edit is called before this returns and is not kept, which is why a handler may pass a lambda
// that captures a local by reference.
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
    ParallelAction->setChecked(settings.projection == Projection::Parallel);
    CrossingsAction->setChecked(settings.selfCrossings);
    AxesAction->setChecked(settings.axes.shown);
    // These settings and the threads can be chosen only in the exact view. Their checks still show
    // the stored values while disabled.
    ShadingAction->setEnabled(exact);
    SmoothAction->setEnabled(exact);
    CrossingsAction->setEnabled(exact);
    // A count that is not offered, such as 3, leaves every entry unchecked.
    for (QAction* action : ThreadsMenu->actions())
        action->setChecked(action->data().toInt() == settings.threads);
    ThreadsMenu->setEnabled(exact);
    // 0 checks Off, 1 checks On and anything else Every N-th; a step of 5 also makes the caption
    // "Every N-th… (N = 5)".
    const int step = settings.lines.step;
    (step == 0 ? LinesOffAction : step == 1 ? LinesOnAction : LinesEveryAction)->setChecked(true);
    LinesEveryAction->setText(step > 1 ? QStringLiteral("Every N-th… (N = %1)").arg(step)
                                       : QStringLiteral("Every N-th…"));
}

void DrawingSettingsMenu::SetFitPicture(bool fit) {
    // Changing the check emits toggled, which calls this method again; by then the check equals
    // fit, so it goes no deeper. Switching off leaves the picture at its present size.
    if (FitPictureAction->isChecked() != fit) FitPictureAction->setChecked(fit);
    if (fit) FitToWindow();
}

// Only watches: the resize goes on to the window as usual. Several resizes in a row queue several
// fits, and those that find the size already right do nothing.
bool DrawingSettingsMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize && FitPictureAction->isChecked())
        // Once the resize is done, and outside the handler that caused it.
        QTimer::singleShot(0, this, &DrawingSettingsMenu::FitToWindow);
    return QObject::eventFilter(watched, event);
}

void DrawingSettingsMenu::FitToWindow() {
    // Calls arrive by timer, so the option may have been switched off since; this also ends a
    // chain of retries.
    if (!FitPictureAction->isChecked()) return;
    // A picture needs at least one pixel each way, even when the window has been shrunk to
    // nothing.
    const int width = std::max(1, view_.ClientWidth());
    const int height = std::max(1, view_.ClientHeight());
    const PixelSurface& picture = view_.State().Surface;
    if (picture.Width() == width && picture.Height() == height) return;
    if (runner_.Drawing() || view_.Dragging()) {
        // A running pass draws into the picture: it stops at the end of its
        // layer, and the picture takes the new size after it. A drag keeps
        // its pictures until the mouse is let go.
        if (runner_.Drawing()) runner_.ChangedByHand();
        // The retry starts from the top and measures the window afresh, so a resize made during
        // the wait is taken into account.
        QTimer::singleShot(kFitRetryMs, this, &DrawingSettingsMenu::FitToWindow);
        return;
    }
    const bool drawn = runner_.DrawnInputs().has_value();
    // The same view: the picture window grows or shrinks around its centre.
    const std::optional<PassInputs> resized =
        SameViewAtSize(model_.Inputs(), picture.Width(), picture.Height(), width, height);
    // Must come after SameViewAtSize: picture refers to the live surface, whose old width and
    // height that calculation needs.
    view_.SetImageSize(width, height);
    // Before the first drawing only the size changes; the bounds stay as typed and no pass is
    // started.
    if (!drawn) return;
    // The four bounds are written as parts of one step, which EndStep closes below; ended singly,
    // each would be a step of its own.
    if (resized) {
        for (std::string PassInputs::*bound :
             {&PassInputs::X1, &PassInputs::X2, &PassInputs::Y1, &PassInputs::Y2})
            model_.SetText(bound, (*resized).*bound, InputModel::Step::Continues);
    } else if (!runner_.CompleteTopBound()) {
        // Bounds that are no numbers: the top bound for the new proportions,
        // as a bound edit that is left completes it.
        return;
    }
    model_.EndStep();
    runner_.ChangedByHand();
}

// May be called for several menus of one window: they share the same actions, so a check set in
// one shows in all. The model and the runner are used only by the call that creates the object.
DrawingSettingsMenu& AddDrawingSettingsActions(QMenu& menu, ViewWindow& view, InputModel& model,
                                               PassRunner& runner) {
    // An empty name matches any object name, so the search goes by type, among the window's own
    // children.
    auto* actions = view.findChild<DrawingSettingsMenu*>(QString(), Qt::FindDirectChildrenOnly);
    if (!actions) actions = new DrawingSettingsMenu(view, model, runner);
    menu.addAction(actions->ExactViewAction);
    menu.addAction(actions->ShadingAction);
    menu.addAction(actions->SmoothAction);
    menu.addAction(actions->ParallelAction);
    menu.addAction(actions->CrossingsAction);
    menu.addAction(actions->MeshDensityAction);
    menu.addMenu(actions->ThreadsMenu);
    menu.addMenu(actions->MeshLinesMenu);
    menu.addAction(actions->ColourAction);
    menu.addAction(actions->AxesAction);
    menu.addSeparator();
    menu.addAction(actions->FitPictureAction);
    menu.addAction(actions->LightMeshAction);
    return *actions;
}
