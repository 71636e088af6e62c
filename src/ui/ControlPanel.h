// The control panel: every input of the viewer as the text of an edit, with
// a Start and an Exit button. Creating it creates and shows the view window.
#pragma once

#include "ui/ViewWindow.h"
#include "view/PassInputs.h"

#include <QWidget>

#include <memory>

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
    static constexpr int FontPixels = 10;
    static constexpr int StaticTextPixels = 11;

    // Handlers.
    void SetDraw3D(); // at creation: creates, places and shows the view window
    void SetY2();     // focus left EditX1, EditX2 or EditY1: completes the top bound
    void Exit();      // Exit button: hides the view window and ends the program at once
    void Plocha();    // Start button: one drawing pass

    // The fourteen texts a drawing pass reads, as they stand.
    PassInputs Inputs() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPushButton* AddButton(const char* name, int left, int top, int width, int height,
                           const char* caption);
    QLabel* AddStaticText(const char* name, int left, int top, int width, int height,
                          const char* caption);
    QLineEdit* AddEdit(const char* name, int left, int top, int width, int height,
                       const char* text);
};
