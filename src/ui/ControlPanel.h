// The control panel: every input text of the viewer in an edit, with a
// Start and an Exit button. The edits are a view of the input model: what is
// typed goes into it, and what others write into it shows in them.
#pragma once

#include "view/PassInputs.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class InputMarks;
class InputModel;
class PassRunner;
class QLabel;
class QLineEdit;
class QPushButton;

class TControl_Panel : public QWidget {
    Q_OBJECT
  public:
    // view is the view window, which Exit hides.
    TControl_Panel(InputModel& model, PassRunner& runner, QWidget& view);
    ~TControl_Panel() override;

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

    // The client width at the start, and where the formula edits end.
    static constexpr int kInitialWidth = 321;
    static constexpr int kFormulaRight = 164;

    // Pixel heights of the fonts: edits and buttons, and the static texts.
    static constexpr int kFontPixels = 10;
    static constexpr int kStaticTextPixels = 15;
    // The face of the static texts, narrow enough for each caption to fit its box.
    static constexpr const char* kStaticTextFamily = "Liberation Sans Narrow";

    // Whether Exit may end the program: false keeps it running (the user
    // kept unsaved changes).
    std::function<bool()> MayExit = [] { return true; };

    // Handlers.
    void SetY2();  // focus left EditX1, EditX2 or EditY1: completes the top bound
    void Exit();   // Exit button: hides the view window and ends the program at once
    void Plocha(); // Start button: one drawing pass

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Wider than at the start, the formula edits take the extra width and
    // what stands right of them moves along; at the initial size every
    // component stands where the form puts it.
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Each of the fourteen edits shows its text of the model and writes
    // what is typed into it.
    void BindEdits();
    // Marks, tooltips, Return and the text's start for each of the fourteen edits.
    void WatchEdits();
    // The names and descriptions a screen reader gives the components.
    void NameControls();
    // A pass has returned: the formula whose evaluation stopped it is marked.
    void MarkStoppedFormula();
    // Completes the top bound; false when a fault abandoned it (the fault's
    // box has been shown).
    bool CompleteY2();
    // Return in an edit: what a click of Start does, the completion of the
    // top bound by the change of focus included.
    void ReturnPressed(QLineEdit* edit);

    InputModel& model_;
    PassRunner& runner_;
    QWidget& view_;
    InputMarks* marks_ = nullptr;
    // Each component's place at the panel's initial size.
    std::vector<std::pair<QWidget*, QRect>> formPlaces_;

    QPushButton* AddButton(const char* name, int left, int top, int width, int height,
                           const char* caption);
    QLabel* AddStaticText(const char* name, int left, int top, int width, int height,
                          const char* caption);
    QLineEdit* AddEdit(const char* name, int left, int top, int width, int height,
                       const std::string& text);
};
