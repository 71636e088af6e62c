// The one owner of every drawing the viewer makes. The control panel, the
// view window and the menu ask it to draw; none of them runs a pass itself.
// Its rules, told here once:
//
// Start draws the inputs on the view window's own drawing state, layer by
// layer. At each layer's end it lets waiting events through: a Start then
// runs a complete pass nested in the running one, and Exit ends the
// program. However slow the formulas, events are let through also within a
// layer, every kEventsEvery of wall time, so that Exit, a close, a drag or
// a Start takes effect at once. A Start clicked there is held: the layer is
// cut short and the Start runs nested at its end; the rest of the layer is
// drawn again after it unless the nested pass cleared the picture. A Start
// held in the depth sweep, or in the exact view, ends the running pass and
// then runs. Closing the view window ends every running pass, and no pass
// starts after it.
//
// Whatever makes the picture out of date supersedes the running passes, all
// through Supersede: a change by hand (a drag, the wheel, a key, a slider,
// Play), inputs set from a menu (a surface opened, Undo, a setting, through
// StartWhenIdle) and a drag's picture adopted. The generation counter goes
// up, the passes stop where they next let events through, and what is due
// then runs once they have all returned: the Start of StartWhenIdle, or the
// redraw of a change by hand. A hand's redraw therefore never runs inside a
// Start pass, and the window's picture changes its size only while no pass
// draws.
//
// A hand's redraw draws off screen, in a drawing state of its own, and
// shows the picture only when it is complete; requests are coalesced, so a
// fast mouse never builds up a backlog of passes. While the mouse (or a
// slider) is held, an input for which such a pass stops (an error or a
// fault) keeps the last complete picture and shows the message over it,
// without a box. Once it is let go (and after a wheel turn or a key), the
// finished picture becomes the view window's own, as if Start had drawn
// it; if the texts fail, Start runs and shows its error box.
//
// While the hand turns or zooms the view (the angles, the distance or the
// picture window change and nothing else), a fine mesh is drawn lighter:
// fewer steps of r and s, as many as the processor time of the last
// picture says fit in kLightMeshTarget (see LightMesh.h). Such a picture is
// shown, never adopted: once the mouse is let go (at once after a wheel
// notch or a key) the full mesh is drawn and adopted, and that pass gives
// way at once to newer inputs. SetLightMesh(false) draws every preview at
// the full mesh.
//
// One error box at a time: before a pass shows one, ErrorShown tells the
// sources that repeat changes (Play, a key held down) to stop; when the box
// is a hand's redraw's, the redraws asked for until it is closed are dropped.
#pragma once

#include "ui/HandChanges.h"
#include "ui/LightMesh.h"
#include "ui/RedrawScheduler.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/PassInputs.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class InputModel;
class PassScreen;
class QWidget;

// How a Start pass ended.
enum class PassEnd {
    Finished,   // after its last layer
    Error,      // at an error box of the pass
    Fault,      // at an arithmetic fault (its box has been shown)
    Superseded, // its picture out of date, or the view window closed
};

// What the runner is doing.
enum class RunnerActivity {
    Idle,        // no pass runs
    Drawing,     // a Start pass draws; at a layer's end a Start runs nested
    WithinLayer, // a pass lets events through inside a layer: a Start is held
    Previewing,  // a hand's redraw draws off screen
};

// What waits for the running passes.
enum class RunnerWaiting {
    Nothing,
    HeldStart, // a Start clicked within a layer: it runs at the layer's end,
               // or where the pass ended
    Start,     // StartWhenIdle: a Start once every pass has returned
};

// The runner's state: what it does now, and the few values its rules need.
struct RunnerState {
    RunnerActivity activity = RunnerActivity::Idle;
    // Start passes running, each nested at a layer's end of the one before.
    int startDepth = 0;
    RunnerWaiting waiting = RunnerWaiting::Nothing;
    // A hand's redraw asked for while a Start pass ran: it runs once that
    // has returned.
    bool redrawWaiting = false;
    // Goes up whenever the running passes are superseded.
    std::uint64_t generation = 0;
};

struct PassReport {
    PassEnd end = PassEnd::Finished;
    // The pass's result; for a fault, its message only.
    PassResult result;
};

class PassRunner : public QObject, public HandChanges {
    Q_OBJECT
  public:
    PassRunner(InputModel& model, PassScreen& screen);

    // Where error boxes appear: the control panel.
    void SetMessageParent(QWidget* parent) { messageParent_ = parent; }

    // Start: one drawing pass of the inputs as they stand.
    void Start();
    // Inputs set from a menu: Start now, or once the running passes, whose
    // pictures are out of date, have returned (then with the inputs as they
    // stand by then).
    void StartWhenIdle();
    // StartWhenIdle once the event being handled (a menu's click, a key) has
    // been handled: a pass run inside a menu's click lets events through
    // while Qt still delivers that click, and a drag begun then would lose
    // all but its first movement.
    void StartWhenIdleAfterThisEvent();
    bool CompleteTopBound() override;

    void ChangedByHand() override;
    void Released() override;
    // Another control (a constant's slider) is held as the mouse holds the
    // picture in a drag: the pictures of its changes are previews until it
    // is let go, and Released then makes the last one the window's own.
    void HoldPreviews(bool held) { heldElsewhere_ = held; }

    // True while a Start pass runs (also one nested in another).
    bool Drawing() const override { return state_.startDepth > 0; }
    // Goes up whenever the running passes are superseded.
    std::uint64_t Generation() const { return state_.generation; }
    // The inputs the picture shown was drawn from; none before the first.
    const std::optional<PassInputs>& DrawnInputs() const { return drawnInputs_; }
    // How the latest Start pass ended.
    const PassReport& LastPass() const { return lastPass_; }
    // The points the picture shown left out as holes: of the latest Start
    // pass, or of the drag whose picture was adopted after it.
    const UndefinedPoints& ShownUndefined() const { return shownUndefined_; }
    // The same for the points where the colour formula had no value.
    const UndefinedPoints& ShownColourUndefined() const { return shownColourUndefined_; }
    // Start passes begun and passes drawn off screen so far.
    int StartPasses() const { return startPasses_; }
    int PreviewPasses() const { return previewPasses_; }
    // The inputs the latest picture drawn off screen was drawn from, its
    // mesh the light one while the view was turned.
    const PassInputs& PreviewInputs() const { return previewInputs_; }

    // Whether previews of a turn or zoom draw a light mesh (on at start).
    void SetLightMesh(bool on) { lightMesh_ = on; }
    bool LightMeshOn() const { return lightMesh_; }
    // The processor time a light picture aims at.
    void SetLightMeshTarget(std::chrono::nanoseconds target) { lightTarget_ = target; }
    const RedrawScheduler& Scheduler() const { return scheduler_; }

    // For the passes' hosts. Lets waiting events through when kEventsEvery
    // of wall time has passed since they last were (also at a layer's end);
    // true when it did.
    bool LetEventsThroughWhenDue();
    void LetEventsThrough();
    // A Start clicked while events were let through within a layer, waiting
    // for the pass to reach a point where it may run.
    bool StartHeld() const { return state_.waiting == RunnerWaiting::HeldStart; }
    void RunHeldStart();
    // A Start waits, held or for the passes to return: a hand's redraw
    // gives way to it.
    bool StartWaiting() const { return state_.waiting != RunnerWaiting::Nothing; }
    // Passes that have come as far as clearing the picture, so far.
    std::uint64_t Clears() const { return clears_; }
    void NoteClear() { ++clears_; }
    bool ViewClosed() const;
    // A pass is about to show an error box.
    void NoteErrorBox() { emit ErrorShown(); }

    // The most time a pass takes before waiting events are let through.
    static constexpr std::chrono::milliseconds kEventsEvery{50};

  signals:
    // A Start pass is about to draw.
    void PassStarted();
    // A Start pass has returned (Drawing() tells whether another still runs).
    void PassEnded();
    // The picture shown is complete: a Start pass finished, or a drag's
    // picture was adopted.
    void PictureShown();
    // A pass is about to show an error box: whatever repeats changes stops.
    void ErrorShown();

  private:
    // What runs once every running pass has returned.
    enum class Then { Nothing, Start, Redraw };
    // The one entry that makes the running passes' pictures out of date.
    void Supersede(Then then);
    QWidget& MessageParent() const;
    // The Start of StartWhenIdle, once the event loop is back.
    void StartPendingLater();
    void RunWaitingStart();
    void Redraw();
    // The redraws asked for by hand until now are not drawn.
    void DropRedraws();
    // False when the pass did not finish drawing: it stopped for newer
    // inputs, a held Start or the window's close.
    // A pass that follows a light picture gives way at once to newer inputs.
    bool RunPreview(const PassInputs& inputs, bool giveWayAtOnce);
    // The inputs to draw for these: with a light mesh while the view turns.
    PassInputs PreviewOf(const PassInputs& inputs);
    // How long a picture at this mesh took, for the next light mesh.
    void NoteWork(MeshDensity mesh, std::chrono::nanoseconds took);
    // A Start held by a pass that has ended, where it may now run.
    void StartHeldWhenIdle();
    void ShowPreview();
    void Adopt();

    InputModel& model_;
    PassScreen& screen_;
    QWidget* messageParent_ = nullptr;

    RunnerState state_;
    // When events were last let through.
    std::chrono::nanoseconds eventsLetThrough_{0};

    std::optional<PassInputs> drawnInputs_;
    PassReport lastPass_;
    UndefinedPoints shownUndefined_;
    UndefinedPoints shownColourUndefined_;
    std::uint64_t clears_ = 0;
    int startPasses_ = 0;
    bool heldElsewhere_ = false;

    RedrawScheduler scheduler_;
    // The off-screen pass: its drawing state, the inputs it last drew, and
    // how it ended.
    TDraw3D preview_;
    PassInputs previewInputs_;
    bool previewDrawn_ = false;
    bool previewFinished_ = false;
    std::string previewMessage_;
    UndefinedPoints previewUndefined_;
    UndefinedPoints previewColourUndefined_;
    int previewPasses_ = 0;

    // The light mesh: whether it is on, its target, the inputs of the last
    // redraw, whether the picture shown is light, and the mesh and
    // processor time of the last picture that was finished.
    bool lightMesh_ = true;
    std::chrono::nanoseconds lightTarget_ = kLightMeshTarget;
    std::optional<PassInputs> lastAsked_;
    bool lightShown_ = false;
    MeshDensity lastMesh_;
    std::chrono::nanoseconds lastTook_{0};
};
