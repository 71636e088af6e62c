// Turning and zooming the picture by hand in the view window: dragging with
// the left button turns the eye, the wheel zooms the picture window about the
// point under the cursor (with Ctrl it moves the eye nearer or farther), and
// the arrow keys, + and -, and Home do the same in steps.
//
// Every change is written into the control panel's edits, and the picture is
// drawn from those texts, so that it is always the picture Start would draw.
// While the mouse is held, each picture is drawn off screen into a drawing
// state of its own and shown only when it is complete; requests are
// coalesced, so a fast mouse never builds up a backlog of passes. An input for
// which such a pass stops (an error or a fault) keeps the last complete
// picture and shows the message over it, without a box. Once the mouse is
// released (and after a wheel turn or a key), the finished picture becomes the
// view window's own, as if Start had drawn it; if the texts fail, Start runs
// and shows its error box.
#pragma once

#include "raster/PixelSurface.h"
#include "ui/RedrawScheduler.h"
#include "ui/RepaintTracker.h"
#include "ui/ViewNavigation.h"
#include "view/Draw3D.h"
#include "view/PassInputs.h"

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <string>

class QKeyEvent;
class QLabel;
class QWheelEvent;
class TControl_Panel;
class TViewWindow;

// Leaves a Start pass at the end of a layer once a change by hand has made
// its picture out of date; the pass ends without a message.
struct PassSuperseded {};

class ViewInteraction : public QObject {
  public:
    explicit ViewInteraction(TControl_Panel& panel);
    ~ViewInteraction() override;

    // What the Start pass's layer ends repaint: the part of the picture
    // drawn since the last repaint.
    RepaintTracker& Repaints() { return repaints_; }
    // Changes whenever a change by hand supersedes the passes then running.
    std::uint64_t Generation() const { return generation_; }

    bool Dragging() const { return dragging_; }
    // Passes drawn off screen so far.
    int PreviewPasses() const { return previewPasses_; }
    const RedrawScheduler& Scheduler() const { return scheduler_; }
    // The message of the last off-screen pass that stopped, shown over the
    // picture while the mouse is held.
    QLabel* Message() const { return message_; }

    // The steps the keys take, for anyone who wants them without a key.
    void Turn(double dx, double dy); // as a drag by (dx, dy) pixels
    void Zoom(double column, double row, double factor);
    void ScaleDistance(double factor);
    void Home();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Press(QPointF position);
    bool Move(QPointF position);
    bool Release();
    bool Wheel(QWheelEvent& event);
    bool Key(QKeyEvent& event);

    // The texts changed: running passes are out of date, and a redraw is due.
    void Changed();
    void Redraw();
    void RunPreview(const PassInputs& inputs);
    void ShowPreview();
    void Adopt();
    bool ReadAngles(ViewAngles& angles) const;

    TControl_Panel& panel_;
    TViewWindow& view_;
    RepaintTracker repaints_;
    RedrawScheduler scheduler_;
    std::uint64_t generation_ = 0;

    bool dragging_ = false;
    bool dragChanged_ = false; // the drag has changed the angles
    QPointF pressPosition_;
    ViewAngles pressAngles_;

    // The off-screen pass: its drawing state, the inputs it last drew, and
    // whether it finished.
    TDraw3D preview_;
    PassInputs previewInputs_;
    bool previewDrawn_ = false;
    bool previewFinished_ = false;
    std::string previewMessage_;
    int previewPasses_ = 0;
    // The last complete picture of a drag, shown while the mouse is held.
    PixelSurface shown_;
    QLabel* message_ = nullptr;
};
