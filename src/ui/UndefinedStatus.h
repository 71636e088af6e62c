// The status line of the exact view's holes: when the picture shown left
// points out because the surface is not defined there, a line across the
// bottom of the picture says how many and which was first, without a box;
// a second line tells the same of the points where the colour formula had
// no value. The next picture with none takes it away.
#pragma once

#include <QObject>

class PassRunner;
class QLabel;
class ViewWindow;

class UndefinedStatus : public QObject {
    Q_OBJECT
  public:
    // Owned by the view window.
    UndefinedStatus(ViewWindow& view, PassRunner& runner);

    // The line; hidden while there is nothing to tell.
    QLabel* Label() const { return label_; }

  private:
    void Show();

    ViewWindow& view_;
    PassRunner& runner_;
    QLabel* label_ = nullptr;
};
