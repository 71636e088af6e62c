// The control panel: every input of the viewer as the text of an edit, with
// a Start and an Exit button. Creating it creates and shows the view window.
#pragma once

#include "ui/ViewWindow.h"
#include "view/PassInputs.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class InputMarks;
class QLabel;
class QLineEdit;
class QPushButton;
class ViewInteraction;

class TControl_Panel : public QWidget {
    Q_OBJECT
  public:
    TControl_Panel();
    ~TControl_Panel() override;

    // The view window; the panel creates it and it lives as long as the panel.
    std::unique_ptr<TViewWindow> Draw3D;
    // Turning and zooming the picture by hand in the view window.
    std::unique_ptr<ViewInteraction> Navigation;

    // The components, in tab order.
    QPushButton* Start_Button = nullptr;
    QLabel* StaticText10 = nullptr;
    QLineEdit* EditAlfa = nullptr;
    QLineEdit* EditBeta = nullptr;
    QLabel* StaticText14 = nullptr;
    QLabel* StaticText15 = nullptr;
    QLabel* StaticText16 = nullptr;
    QLineEdit* EditX1 = nullptr;
    QLineEdit* EditX2 = nullptr;
    QLineEdit* EditY1 = nullptr;
    QLineEdit* EditY2 = nullptr;
    QPushButton* Exit_Button = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* EditR1 = nullptr;
    QLineEdit* EditR2 = nullptr;
    QLineEdit* EditS1 = nullptr;
    QLineEdit* EditS2 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLineEdit* EditRovX = nullptr;
    QLineEdit* EditRovY = nullptr;
    QLineEdit* EditRovZ = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;
    QLineEdit* EditD = nullptr;

    // Pixel heights of the fonts: edits and buttons, and the static texts.
    static constexpr int kFontPixels = 10;
    static constexpr int kStaticTextPixels = 15;
    // The face of the static texts, narrow enough for each caption to fit its box.
    static constexpr const char* kStaticTextFamily = "Liberation Sans Narrow";

    // Handlers.
    void SetDraw3D(); // at creation: creates, places and shows the view window
    void SetY2();     // focus left EditX1, EditX2 or EditY1: completes the top bound
    void Exit();      // Exit button: hides the view window and ends the program at once
    void Plocha();    // Start button: one drawing pass

    // True while a drawing pass runs (also one nested in another).
    bool Drawing() const { return passDepth_ > 0; }
    // The texts the latest drawing pass started with; none before the first.
    std::optional<PassInputs> DrawnInputs;

  signals:
    // A drawing pass has returned (Drawing() tells whether another still runs).
    void PassEnded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Marks, tooltips, Return and the text's start for each of the fourteen edits.
    void WatchEdits();
    // Completes the top bound; false when a fault abandoned it (the fault's
    // box has been shown).
    bool CompleteY2();
    // Return in an edit: what a click of Start does, the completion of the
    // top bound by the change of focus included.
    void ReturnPressed(QLineEdit* edit);

    InputMarks* marks_ = nullptr;

    QPushButton* AddButton(const char* name, int left, int top, int width, int height,
                           const char* caption);
    QLabel* AddStaticText(const char* name, int left, int top, int width, int height,
                          const char* caption);
    QLineEdit* AddEdit(const char* name, int left, int top, int width, int height,
                       const std::string& text);

    int passDepth_ = 0;
};
