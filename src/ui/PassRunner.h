// The one owner of every drawing the viewer makes. The control panel, the
// view window and the menu ask it to draw; none of them runs a pass itself.
//
// Start draws the inputs on the view window's own drawing state, layer by
// layer, letting events through between layers: a Start meanwhile runs a
// complete pass nested inside the running one, and Exit ends the program.
//
// However slow the formulas, events are let through also within a layer once
// a pass has worked for kEventsEvery since they last were, so that Exit, a
// close, a drag or a Start takes effect at once. A Start then is held: the
// layer is cut short and the Start runs nested at its end; the rest of the
// layer is drawn again after it unless the nested pass cleared the picture.
// A Start held in the depth sweep, or in the exact view, ends the running
// pass and then runs. Closing the view window ends every running pass.
//
// A change by hand (a drag, the wheel, a key), and inputs set from a menu,
// supersede the passes running then: they stop where events were let
// through. While the mouse is held, each picture is drawn off screen into a
// drawing state of its own and shown only when it is complete; requests are
// coalesced, so a fast mouse never builds up a backlog of passes. An input
// for which such a pass stops (an error or a fault) keeps the last complete
// picture and shows the message over it, without a box. Once the mouse is
// released (and after a wheel turn or a key), the finished picture becomes
// the view window's own, as if Start had drawn it; if the texts fail, Start
// runs and shows its error box.
#pragma once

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

struct PassReport {
    PassEnd end = PassEnd::Finished;
    // The pass's result; for a fault, its message only.
    PassResult result;
};

class PassRunner : public QObject {
    Q_OBJECT
  public:
    PassRunner(InputModel& model, PassScreen& screen);

    // Where error boxes appear: the control panel.
    void SetMessageParent(QWidget* parent) { messageParent_ = parent; }

    // Start: one drawing pass of the inputs as they stand.
    void Start();
    // Start now, or once the running passes have returned (then, as a click
    // of Start would, with the inputs as they stand by then). Inputs set
    // from a menu (a surface opened, Undo, a setting) make the running
    // passes' pictures out of date: they stop where they next let events
    // through.
    void StartWhenIdle();
    // Completes the top bound from the other three for the view window's
    // size, as leaving a bound edit does; false when a fault abandoned it
    // (its box has been shown).
    bool CompleteTopBound();

    // The inputs changed by hand: running passes are out of date, and a
    // redraw is due.
    void ChangedByHand();
    // The mouse was let go after a drag: its last picture becomes the
    // window's own.
    void Released();
    // Another control (a constant's slider) is held as the mouse holds the
    // picture in a drag: the pictures of its changes are previews until it
    // is let go, and Released then makes the last one the window's own.
    void HoldPreviews(bool held) { heldElsewhere_ = held; }

    // True while a Start pass runs (also one nested in another).
    bool Drawing() const { return passDepth_ > 0; }
    // Changes whenever a change by hand supersedes the passes then running.
    std::uint64_t Generation() const { return generation_; }
    // The inputs the picture shown was drawn from; none before the first.
    const std::optional<PassInputs>& DrawnInputs() const { return drawnInputs_; }
    // How the latest Start pass ended.
    const PassReport& LastPass() const { return lastPass_; }
    // The points the picture shown left out as holes: of the latest Start
    // pass, or of the drag whose picture was adopted after it.
    const UndefinedPoints& ShownUndefined() const { return shownUndefined_; }
    // Passes drawn off screen so far.
    int PreviewPasses() const { return previewPasses_; }
    const RedrawScheduler& Scheduler() const { return scheduler_; }

    // For the passes' hosts. Lets waiting events through when a pass has
    // worked for kEventsEvery since they last were (also at a layer's end);
    // true when it did. Work is counted in processor time, so that a busy
    // machine does not change where a pass lets events through.
    bool LetEventsThroughWhenDue();
    void LetEventsThrough();
    // A Start clicked while events were let through within a layer, waiting
    // for the pass to reach a point where it may run.
    bool StartHeld() const { return startHeld_; }
    void RunHeldStart();
    // Passes that have come as far as clearing the picture, so far.
    std::uint64_t Clears() const { return clears_; }
    void NoteClear() { ++clears_; }
    bool ViewClosed() const;

    // The most a pass works before waiting events are let through.
    static constexpr std::chrono::milliseconds kEventsEvery{50};

  signals:
    // A Start pass is about to draw.
    void PassStarted();
    // A Start pass has returned (Drawing() tells whether another still runs).
    void PassEnded();
    // The picture shown is complete: a Start pass finished, or a drag's
    // picture was adopted.
    void PictureShown();

  private:
    QWidget& MessageParent() const;
    // The Start asked for while a pass ran, once the event loop is back.
    void StartPendingLater();
    void Redraw();
    // False when the pass did not finish drawing: it stopped for newer
    // inputs, a held Start or the window's close.
    bool RunPreview(const PassInputs& inputs);
    // A Start held by a pass that has ended, where it may now run.
    void StartHeldWhenIdle();
    // A pass begins, or events have just been let through.
    void RestartEventClock();
    void ShowPreview();
    void Adopt();

    InputModel& model_;
    PassScreen& screen_;
    QWidget* messageParent_ = nullptr;

    int passDepth_ = 0;
    std::uint64_t generation_ = 0;
    std::optional<PassInputs> drawnInputs_;
    PassReport lastPass_;
    bool startPending_ = false;
    bool startHeld_ = false;
    // Within LetEventsThroughWhenDue's handling of events: a Start is held.
    int lettingThrough_ = 0;
    // When events were last let through, by the clock and by the work done.
    std::chrono::nanoseconds eventsLetThrough_{0};
    std::chrono::nanoseconds workAtEvents_{0};
    std::uint64_t clears_ = 0;
    bool heldElsewhere_ = false;

    RedrawScheduler scheduler_;
    // The off-screen pass: its drawing state, the inputs it last drew, and
    // whether it finished.
    TDraw3D preview_;
    PassInputs previewInputs_;
    bool previewDrawn_ = false;
    bool previewFinished_ = false;
    std::string previewMessage_;
    UndefinedPoints previewUndefined_;
    UndefinedPoints shownUndefined_;
    int previewPasses_ = 0;
};
