#include "ui/PassRunner.h"

#include "ui/ErrorBox.h"
#include "ui/InputModel.h"
#include "ui/PassErrorDetails.h"
#include "ui/PassScreen.h"
#include "ui/StartTiming.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <exception>

namespace {

// Leaves a Start pass where it lets events through once a change by hand,
// or inputs set from a menu, have made its picture out of date; the pass
// ends without a message.
struct PassSuperseded {};

// What a Start pass needs of the windows.
class WindowHost final : public PassHost {
  public:
    WindowHost(PassScreen& screen, QWidget& messageParent, PassRunner& runner,
               const PassInputs& inputs)
        : screen_(screen), messageParent_(messageParent), runner_(runner), inputs_(inputs),
          generation_(runner.Generation()) {}

    // However the pass ends, what it drew since the last layer reaches the
    // screen as soon as events are next processed (an error box's included).
    ~WindowHost() override { screen_.UpdateDrawn(); }

    // The picture is about to be cleared.
    void ShowView() override {
        runner_.NoteClear();
        screen_.ShowDrawingState();
    }

    void LayerDone() override {
        // At once, not when the event loop next gets to it: the loop is
        // held by the pass until its end. Only what the layer drew.
        screen_.RepaintDrawn();
        // A Start clicked within the layer runs here, between layers.
        runner_.RunHeldStart();
        // Everything that is waiting, without waiting for more. A click of
        // Start here runs a whole pass nested in this one; Exit ends the
        // program.
        runner_.LetEventsThrough();
        ThrowIfSuperseded();
    }

    void PictureChanged() override { screen_.ShowDrawingState(); }

    bool CutLayer() override {
        if (!runner_.StartHeld() || runner_.ViewClosed()) return false;
        clearsAtCut_ = runner_.Clears();
        return true;
    }

    // Unless the held Start's pass cleared the picture: then what the rest
    // of the layer would have drawn is gone either way.
    bool RedrawCutLayer() override { return runner_.Clears() == clearsAtCut_; }

    bool Cancelled() override {
        // A Start held from an earlier question: in a layer, CutLayer has
        // taken it; in the depth sweep or the exact view the pass ends, and
        // then the Start runs.
        if (runner_.StartHeld() || runner_.ViewClosed()) return true;
        if (runner_.LetEventsThroughWhenDue()) ThrowIfSuperseded();
        return runner_.ViewClosed();
    }

    void ShowError(const std::string& message) override {
        screen_.UpdateDrawn();
        runner_.NoteErrorBox();
        ShowErrorBox(&messageParent_, QString::fromUtf8(message));
    }

    // The message as it is, and below it what it means and where.
    void ShowErrorAt(const PassResult& result) override {
        screen_.UpdateDrawn();
        runner_.NoteErrorBox();
        ShowErrorBox(&messageParent_, QString::fromUtf8(result.message),
                     QString::fromStdString(PassErrorDetails(result, inputs_)));
    }

  private:
    // The passes running were superseded meanwhile: this picture is out of
    // date.
    void ThrowIfSuperseded() const {
        if (runner_.Generation() != generation_) throw PassSuperseded{};
    }

    PassScreen& screen_;
    QWidget& messageParent_;
    PassRunner& runner_;
    const PassInputs& inputs_;
    std::uint64_t generation_;
    std::uint64_t clearsAtCut_ = 0;
};

// The monotonic clock to a few milliseconds: asked before every grid point
// and quad, and a fifth of the cost of the exact one.
std::chrono::nanoseconds CoarseNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time this thread has used: a preview's work.
std::chrono::nanoseconds WorkDone() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time of the whole program: a picture's work, also where it
// is shared out to other threads.
std::chrono::nanoseconds ProgramWork() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// True when after differs from before in the view alone: the angles, the
// distance, the picture window.
bool OnlyViewMoved(const PassInputs& before, const PassInputs& after) {
    PassInputs moved = before;
    for (std::string PassInputs::*text :
         {&PassInputs::Alfa, &PassInputs::Beta, &PassInputs::D, &PassInputs::X1, &PassInputs::X2,
          &PassInputs::Y1, &PassInputs::Y2})
        moved.*text = after.*text;
    return moved == after && before != after;
}

// Draws without a window: nothing to show between layers, and an error is
// kept, not shown in a box. Events are let through as in a Start pass. A
// picture that has taken kGiveWayAfter stops once its inputs are no longer
// the newest, so that the newest are drawn next; a quicker one is finished,
// so that a drag or Play shows every picture it can. The work is counted in
// processor time, so that a busy machine does not change which pictures are
// finished.
class PreviewHost final : public PassHost {
  public:
    static constexpr std::chrono::seconds kGiveWayAfter{1};

    PreviewHost(PassRunner& runner, const InputModel& model, const PassInputs& inputs,
                std::chrono::nanoseconds giveWayAfter)
        : runner_(runner), model_(model), inputs_(inputs), giveWayAfter_(giveWayAfter),
          started_(WorkDone()) {}

    void ShowError(const std::string& text) override { message = text; }
    // The picture is shown once the pass has returned.
    bool SeesPictureWhileDrawing() const override { return false; }

    bool Cancelled() override {
        if (runner_.StartWaiting() || runner_.ViewClosed()) return true;
        if (!runner_.LetEventsThroughWhenDue()) return false;
        if (runner_.StartWaiting() || runner_.ViewClosed()) return true;
        return WorkDone() - started_ >= giveWayAfter_ && model_.Inputs() != inputs_;
    }

    std::string message;

  private:
    PassRunner& runner_;
    const InputModel& model_;
    const PassInputs& inputs_;
    std::chrono::nanoseconds giveWayAfter_;
    std::chrono::nanoseconds started_;
};

// Sets what the runner does for as long as it lives, and then puts back what
// it did before: the passes nest, and so do these.
class ActivityScope {
  public:
    ActivityScope(RunnerState& state, RunnerActivity activity)
        : state_(state), before_(state.activity) {
        state_.activity = activity;
    }
    ~ActivityScope() { state_.activity = before_; }
    ActivityScope(const ActivityScope&) = delete;
    ActivityScope& operator=(const ActivityScope&) = delete;

  private:
    RunnerState& state_;
    RunnerActivity before_;
};

} // namespace

PassRunner::PassRunner(InputModel& model, PassScreen& screen)
    : model_(model), screen_(screen), scheduler_([this] { Redraw(); }) {
    const PixelSurface& surface = screen.DrawingState().Surface;
    preview_.SetImageSize(surface.Width(), surface.Height());
}

QWidget& PassRunner::MessageParent() const {
    return messageParent_ ? *messageParent_ : screen_.Window();
}

void PassRunner::Supersede(Then then) {
    ++state_.generation;
    if (then == Then::Start) state_.waiting = RunnerWaiting::Start;
    if (then == Then::Redraw) state_.redrawWaiting = true;
}

void PassRunner::Start() {
    // A closed view window is the program ending: nothing more is drawn.
    if (ViewClosed()) return;
    if (state_.activity == RunnerActivity::WithinLayer ||
        state_.activity == RunnerActivity::Previewing) {
        // The running pass's loop is in the drawing state (or a hand's
        // redraw is on its way): the Start runs where the pass lets it.
        if (state_.waiting == RunnerWaiting::Nothing) state_.waiting = RunnerWaiting::HeldStart;
        return;
    }
    // It draws the inputs as they stand: a Start that waited for the loop
    // would draw the same.
    if (state_.waiting == RunnerWaiting::Start) state_.waiting = RunnerWaiting::Nothing;
    ReportTiming("start");
    ++state_.startDepth;
    ++startPasses_;
    PassReport report;
    {
        const ActivityScope drawing(state_, RunnerActivity::Drawing);
        try {
            const PassInputs inputs = model_.Inputs();
            drawnInputs_ = inputs;
            // A turn from here draws light pictures from its first move.
            lastAsked_ = inputs;
            WindowHost host(screen_, MessageParent(), *this, inputs);
            emit PassStarted();
            eventsLetThrough_ = CoarseNow();
            const std::chrono::nanoseconds started = ProgramWork();
            report.result = RunDrawingPass(screen_.DrawingState(), inputs, host);
            if (report.result.outcome == PassOutcome::Finished)
                NoteWork(inputs.settings.mesh, ProgramWork() - started);
            if (report.result.outcome == PassOutcome::Cancelled)
                report.end = PassEnd::Superseded;
            else if (report.result.outcome != PassOutcome::Finished)
                report.end = PassEnd::Error;
        } catch (const PassSuperseded&) {
            // A newer picture is on its way.
            report.end = PassEnd::Superseded;
        } catch (const std::exception& fault) {
            // The arithmetic faults, or anything else that ends a pass.
            report.end = PassEnd::Fault;
            report.result.message = fault.what();
            const QString text = QString::fromUtf8(fault.what());
            NoteErrorBox();
            ShowErrorBox(&MessageParent(), text, MessageMeaning(text));
        }
    }
    --state_.startDepth;
    lastPass_ = report;
    ReportTiming("shown");
    emit PassEnded();
    if (report.end != PassEnd::Superseded) {
        shownUndefined_ = report.result.undefined;
        shownColourUndefined_ = report.result.colourUndefined;
        emit PictureShown();
    }
    if (Drawing()) {
        // The pass ended for a Start held in it: that Start runs where this
        // pass ran, which was a place for it.
        RunHeldStart();
        return;
    }
    // Every pass has returned: what waited for them runs.
    if (state_.redrawWaiting) {
        state_.redrawWaiting = false;
        scheduler_.Request();
    }
    if (state_.waiting == RunnerWaiting::Start) StartPendingLater();
    RunHeldStart();
}

void PassRunner::RunHeldStart() {
    if (state_.waiting != RunnerWaiting::HeldStart || ViewClosed()) return;
    state_.waiting = RunnerWaiting::Nothing;
    Start();
}

void PassRunner::StartHeldWhenIdle() {
    if (state_.waiting != RunnerWaiting::HeldStart || state_.activity != RunnerActivity::Idle)
        return;
    state_.waiting = RunnerWaiting::Start;
    StartPendingLater();
}

bool PassRunner::ViewClosed() const {
    return screen_.Closed();
}

bool PassRunner::LetEventsThroughWhenDue() {
    // The wall clock, not the work done: however little of the processor a
    // busy machine leaves the pass, the window answers within kEventsEvery.
    // The processor time a pass has had can be no more than it.
    if (CoarseNow() - eventsLetThrough_ < kEventsEvery) return false;
    // What is drawn so far, at once: the picture grows within a slow layer.
    screen_.RepaintDrawn();
    const ActivityScope within(state_, RunnerActivity::WithinLayer);
    LetEventsThrough();
    return true;
}

void PassRunner::LetEventsThrough() {
    QCoreApplication::processEvents();
    eventsLetThrough_ = CoarseNow();
}

void PassRunner::StartPendingLater() {
    // From the message loop, once the passes have returned all the way: the
    // pass that ends here is done before the next one starts.
    QMetaObject::invokeMethod(
        this, [this] { RunWaitingStart(); }, Qt::QueuedConnection);
}

void PassRunner::RunWaitingStart() {
    // A closed view window is the program ending: nothing to draw.
    if (state_.waiting != RunnerWaiting::Start || !screen_.Window().isVisible()) return;
    // A Start pass queues this again as it returns.
    if (state_.startDepth > 0) return;
    if (state_.activity != RunnerActivity::Idle) {
        // A hand's redraw, which gives way to the Start where it next lets
        // events through.
        StartPendingLater();
        return;
    }
    state_.waiting = RunnerWaiting::Nothing;
    Start();
}

void PassRunner::StartWhenIdle() {
    if (Drawing() || state_.activity != RunnerActivity::Idle) {
        // The running passes draw what the inputs no longer are: they stop
        // where they next let events through, however slow they are, and
        // this one runs once the loop is back.
        Supersede(Then::Start);
        if (!Drawing()) StartPendingLater();
        return;
    }
    Start();
}

void PassRunner::StartWhenIdleAfterThisEvent() {
    QTimer::singleShot(0, this, &PassRunner::StartWhenIdle);
}

bool PassRunner::CompleteTopBound() {
    bool done = false;
    RunHandler(&MessageParent(), [this, &done] {
        const std::string top = ::CompleteTopBound(screen_.DrawingState(), model_.Inputs(),
                                                   screen_.ClientWidth(), screen_.ClientHeight());
        model_.SetText(&PassInputs::Y2, top, InputModel::Step::Continues);
        done = true;
    });
    return done;
}

void PassRunner::ChangedByHand() {
    // A pass still drawing draws an older picture: it stops where it next
    // lets events through.
    Supersede(Then::Nothing);
    scheduler_.Request();
}

void PassRunner::Released() {
    scheduler_.Request();
}

void PassRunner::Redraw() {
    if (ViewClosed()) return;
    if (state_.startDepth > 0) {
        // Not inside a Start pass, whose loop is in the drawing state that
        // the redraw's picture may replace: that pass stops, and the redraw
        // runs once it has returned.
        Supersede(Then::Redraw);
        return;
    }
    const PassInputs inputs = model_.Inputs();
    const PassInputs drawn = PreviewOf(inputs);
    const bool light = drawn != inputs;
    const bool fresh = !previewDrawn_ || drawn != previewInputs_;
    if (fresh && !RunPreview(drawn, lightShown_ && !light)) {
        // Newer inputs have asked for another redraw; a held Start runs.
        StartHeldWhenIdle();
        return;
    }
    if (screen_.Held() || heldElsewhere_) {
        if (fresh) ShowPreview();
        if (fresh && previewFinished_) lightShown_ = light;
        return;
    }
    screen_.HidePreviewMessage();
    if (previewFinished_ && light) {
        // Shown at once; the full mesh follows, and it is adopted.
        if (fresh) ShowPreview();
        lightShown_ = true;
        scheduler_.Request();
        return;
    }
    if (previewFinished_) {
        Adopt();
        return;
    }
    // As Start would: the error box, and the picture as the pass leaves it.
    previewDrawn_ = false;
    Supersede(Then::Nothing);
    Start();
    // Changes asked for while its box was open come from a source that
    // repeats them (Play), which the box has stopped: one box is enough.
    if (lastPass_.end == PassEnd::Error || lastPass_.end == PassEnd::Fault) DropRedraws();
}

void PassRunner::DropRedraws() {
    scheduler_.Drop();
}

PassInputs PassRunner::PreviewOf(const PassInputs& inputs) {
    // The redraw after a light picture, or after the mouse is let go, has
    // the inputs of the one before: it draws the full mesh.
    const bool turning = lastAsked_ && OnlyViewMoved(*lastAsked_, inputs);
    lastAsked_ = inputs;
    PassInputs drawn = inputs;
    if (turning && lightMesh_)
        drawn.settings.mesh = LightMesh(inputs.settings.mesh, lastMesh_, lastTook_, lightTarget_);
    return drawn;
}

void PassRunner::NoteWork(MeshDensity mesh, std::chrono::nanoseconds took) {
    lastMesh_ = mesh;
    lastTook_ = took;
}

bool PassRunner::RunPreview(const PassInputs& inputs, bool giveWayAtOnce) {
    ++previewPasses_;
    previewInputs_ = inputs;
    previewDrawn_ = true;
    // The picture of the window's size, which a fitted window changes.
    const PixelSurface& shown = screen_.DrawingState().Surface;
    if (preview_.Surface.Width() != shown.Width() || preview_.Surface.Height() != shown.Height())
        preview_.SetImageSize(shown.Width(), shown.Height());
    // It gives way to inputs newer than those it was asked for.
    PreviewHost host(*this, model_, *lastAsked_,
                     giveWayAtOnce ? std::chrono::nanoseconds{0} : PreviewHost::kGiveWayAfter);
    const ActivityScope previewing(state_, RunnerActivity::Previewing);
    eventsLetThrough_ = CoarseNow();
    std::string message;
    const std::chrono::nanoseconds started = ProgramWork();
    try {
        const PassResult result = RunDrawingPass(preview_, inputs, host);
        if (result.outcome == PassOutcome::Cancelled) {
            // Half a picture: drawn again when it is next asked for.
            previewDrawn_ = false;
            return false;
        }
        if (result.outcome != PassOutcome::Finished)
            message = result.message;
        else
            NoteWork(inputs.settings.mesh, ProgramWork() - started);
        previewUndefined_ = result.undefined;
        previewColourUndefined_ = result.colourUndefined;
    } catch (const std::exception& error) {
        // The arithmetic faults, or anything else that ends a pass.
        message = error.what();
    }
    previewFinished_ = message.empty();
    previewMessage_ = message;
    return true;
}

void PassRunner::ShowPreview() {
    if (previewFinished_)
        screen_.ShowPreview(preview_.Surface);
    else
        // The last complete picture stays; the message goes over it.
        screen_.ShowPreviewMessage(previewMessage_);
}

void PassRunner::Adopt() {
    // Any Start pass still running would draw over it (none runs: a hand's
    // redraw waits for them).
    Supersede(Then::Nothing);
    lightShown_ = false;
    screen_.Adopt(preview_);
    // The picture is now that of these inputs, for whatever is made of the
    // last drawing (the SVG of the view window's menu).
    drawnInputs_ = previewInputs_;
    shownUndefined_ = previewUndefined_;
    shownColourUndefined_ = previewColourUndefined_;
    emit PictureShown();
}
