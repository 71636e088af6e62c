// What a screen reader tells of the view window's picture: a graphic named
// "Picture" whose description is the surface and the view it was drawn from
// (ScreenReaderDescription), told again whenever a picture is complete, and
// followed by a word that the inputs have changed since, while they differ.
#pragma once

#include <QObject>

class InputModel;
class PassRunner;
class ViewWindow;

class PictureAccessibility : public QObject {
    Q_OBJECT
  public:
    // Owned by the view window.
    PictureAccessibility(ViewWindow& view, InputModel& model, PassRunner& runner);

  private:
    void Describe();

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
};
