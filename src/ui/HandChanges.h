// What the view window asks of whoever draws its pictures when the hand
// changes the view: the window knows this much of the pass runner, and no
// more.
#pragma once

class HandChanges {
  public:
    virtual ~HandChanges() = default;

    // The inputs changed by hand (a move of a drag, a wheel notch, a key):
    // the pictures being drawn are out of date, and a redraw is due.
    virtual void ChangedByHand() = 0;
    // The mouse was let go after a drag: its last picture becomes the
    // window's own.
    virtual void Released() = 0;
    // Completes the top bound from the other three for the window's size;
    // false when a fault abandoned it (its box has been shown).
    virtual bool CompleteTopBound() = 0;
    // True while a pass draws on the window's drawing state: its picture
    // keeps its size until the pass has returned.
    virtual bool Drawing() const = 0;
};
