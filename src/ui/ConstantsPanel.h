// The constants panel: a window of its own with a slider, a number field and
// an editable range for each of the user's constants K, N and T, and Play for
// T. It is a view of the input model's settings, as the control panel is of
// the texts: what is set here goes into the model, and what others write
// there (an opened surface file) shows here.
//
// While a slider is held, the picture follows it as it follows a drag of the
// mouse: the pass runner draws coalesced previews, and once the slider is let
// go the last picture becomes the window's own, as Start would draw it.
// Play runs T over its range, looping or back and forth, each run taking the
// seconds the user sets; every step is a change by hand, as a key's, and
// the whole run, from Play to Pause, is one step to undo.
#pragma once

#include "surfacefiles/UserConstants.h"
#include "ui/InputModel.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstddef>

class PassRunner;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

class ConstantsPanel : public QWidget {
    Q_OBJECT
  public:
    // parent is the view window; the panel is a window of its own.
    ConstantsPanel(InputModel& model, PassRunner& runner, QWidget* parent);

    // The slider's positions: 0 is the range's from, kSliderSteps its to.
    static constexpr int kSliderSteps = 1000;
    // How often Play moves T.
    static constexpr int kPlayIntervalMs = 40;

    // One row per constant, in the order of kUserConstants.
    struct Row {
        QSlider* slider = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
    };
    Row Rows[kUserConstantCount];

    QPushButton* PlayButton = nullptr;
    QComboBox* PlayMode = nullptr;      // "Loop" or "Back and forth"
    QLineEdit* SecondsPerRun = nullptr; // the time from one end of the range to the other

    enum class Mode { Loop, BackAndForth };
    void Play();
    void Pause();
    bool Playing() const { return playTimer_.isActive(); }

    // The constant's value at a slider position of its range.
    static double SliderValue(const ConstantSetting& setting, int position);
    // The value a place (0 to 1) of the way through the range, as Play sets
    // it: between the ends, and the shortest number at the slider's
    // resolution, so that it is shown and saved without rounding noise.
    static double ValueAt(const ConstantSetting& setting, double place);

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    // Shows the model's settings in every row.
    void ShowSettings();
    void SetConstant(std::size_t row, const ConstantSetting& setting, InputModel::Step step);
    void SliderMoved(std::size_t row, int position);
    void ValueEdited(std::size_t row);
    void RangeEdited(std::size_t row);
    void PlayStep();

    InputModel& model_;
    PassRunner& runner_;
    QTimer playTimer_;
    QElapsedTimer playClock_;
    double playStartPhase_ = 0.0; // where in the run Play started, 0 to 1
};
