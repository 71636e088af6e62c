/*
 * Keeps the sliders, fields and the T run in step with the constants in the input model, which
 * holds the only lasting copy. An edit reads the current setting from the model, changes its copy
 * and writes it back, through SetConstant when the value changes, so that the runner is told to
 * draw. In the other direction SettingsChanged runs ShowSettings, which fills the rows with slider
 * signals blocked so that showing a value does not count as moving it. Slider moves and play ticks
 * leave the undo step open, and letting go or Pause closes it.
 */
#include "ui/ConstantsPanel.h"

#include "ui/InputMarks.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The table holds a pointer to a member of DrawSettings for each constant, so a row number is
// enough to reach its setting. The reference points into the settings passed in, and writing
// through it changes those alone.
ConstantSetting& SettingOf(DrawSettings& settings, std::size_t row) {
    return settings.*kUserConstants[row].setting;
}

// Returns a copy, which callers may change freely before they write it back.
ConstantSetting Current(const InputModel& model, std::size_t row) {
    return model.Inputs().settings.*kUserConstants[row].setting;
}

QString NumberText(double value) {
    return QString::fromStdString(ConstantNumberText(value));
}

std::string Bytes(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

// What a field holds, for a screen reader; its mark is told after it.
constexpr const char* kWhatProperty = "accessibleWhat";

// The description is also stored as a property, because Mark overwrites the accessible one with
// the reason added and needs the plain text to restore it.
void Describe(QWidget* control, const QString& name, const QString& what) {
    control->setAccessibleName(name);
    control->setAccessibleDescription(what);
    control->setProperty(kWhatProperty, what);
}

// A field whose text cannot be taken is tinted as the control panel's marks
// are, with the reason in its tooltip; it is taken again once it is right.
void Mark(QLineEdit* edit, const QString& why) {
    QPalette palette;
    if (!why.isEmpty()) palette.setColor(QPalette::Base, kMarkColor);
    edit->setPalette(palette);
    edit->setToolTip(why);
    const QString what = edit->property(kWhatProperty).toString();
    edit->setAccessibleDescription(why.isEmpty() ? what : what + u'\n' + why);
}

// The inverse of SliderValue, rounded to the nearest position: 0.5 in a range from 0 to 2 gives
// 250. A value outside the range is allowed and puts the slider at the nearer end, so 3 in that
// range gives 1000.
int SliderPosition(const ConstantSetting& setting) {
    const double place = ConstantFraction(setting.from, setting.to, setting.value);
    return static_cast<int>(
        std::lround(std::clamp(place, 0.0, 1.0) * ConstantsPanel::kSliderSteps));
}

} // namespace

double ConstantsPanel::SliderValue(const ConstantSetting& setting, int position) {
    if (position <= 0) return setting.from;
    if (position >= kSliderSteps) return setting.to;
    return ValueAt(setting, static_cast<double>(position) / kSliderSteps);
}

// The negated test also sends a NaN place to the start of the range.
double ConstantsPanel::ValueAt(const ConstantSetting& setting, double place) {
    // The ends are the range's own numbers.
    if (!(place > 0.0)) return setting.from;
    if (place >= 1.0) return setting.to;
    const double exact = ConstantBetween(setting.from, setting.to, place);
    // A millionth of a slider step is far below what the slider shows and
    // far above the rounding of the sum: 0.7745, not 0.7744999999999997.
    // The step is taken from the ends divided first, which cannot overflow.
    const double step = std::abs(setting.to / kSliderSteps - setting.from / kSliderSteps);
    // For a range from 0 to 1 the step is 0.001 and the tolerance 1e-9.
    const double value = ShortestConstantNear(exact, step * 1e-6);
    // The shortened number may fall just past an end, so it is brought back into the range. The
    // ends are sorted first because std::clamp needs its lower bound not to exceed the upper one.
    return std::clamp(value, std::min(setting.from, setting.to),
                      std::max(setting.from, setting.to));
}

ConstantsPanel::ConstantsPanel(InputModel& model, PassRunner& runner, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), runner_(runner) {
    setObjectName(QStringLiteral("ConstantsPanel"));
    setWindowTitle(QStringLiteral("Constants"));

    auto* grid = new QGridLayout(this);
    const char* const headings[] = {"", "", "Value", "From", "To"};
    for (int column = 0; column < 5; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[column]), this), 0, column);

    for (std::size_t row = 0; row < kUserConstantCount; ++row) {
        const QString letter = QString::fromLatin1(kUserConstants[row].name).toUpper();
        Row& r = Rows[row];
        r.slider = new QSlider(Qt::Horizontal, this);
        r.slider->setObjectName(QStringLiteral("Slider") + letter);
        r.slider->setRange(0, kSliderSteps);
        r.slider->setMinimumWidth(240);
        r.value = new QLineEdit(this);
        r.value->setObjectName(QStringLiteral("Value") + letter);
        r.from = new QLineEdit(this);
        r.from->setObjectName(QStringLiteral("From") + letter);
        r.to = new QLineEdit(this);
        r.to->setObjectName(QStringLiteral("To") + letter);
        for (QLineEdit* edit : {r.value, r.from, r.to})
            edit->setMaximumWidth(90);

        Describe(r.slider, QStringLiteral("Constant ") + letter,
                 QStringLiteral("Sets %1 within its range").arg(letter));
        Describe(r.value, letter + QStringLiteral(" value"),
                 QStringLiteral("The value of %1 the formulas read, a number").arg(letter));
        Describe(r.from, letter + QStringLiteral(" range from"),
                 QStringLiteral("The value at the slider's left end, a number"));
        Describe(r.to, letter + QStringLiteral(" range to"),
                 QStringLiteral("The value at the slider's right end, a number above the "
                                "range's start"));

        const int line = static_cast<int>(row) + 1;
        auto* caption = new QLabel(letter, this);
        caption->setBuddy(r.slider);
        grid->addWidget(caption, line, 0);
        grid->addWidget(r.slider, line, 1);
        grid->addWidget(r.value, line, 2);
        grid->addWidget(r.from, line, 3);
        grid->addWidget(r.to, line, 4);

        // A held slider draws previews; a step by key or click is a change
        // by hand drawn at once.
        connect(r.slider, &QSlider::sliderPressed, this, [this] { runner_.HoldPreviews(true); });
        // The moves of a held slider left one undo step open; it is closed here, and previews are
        // no longer held by the time the runner hears of the release.
        connect(r.slider, &QSlider::sliderReleased, this, [this] {
            model_.EndStep();
            runner_.HoldPreviews(false);
            runner_.Released();
        });
        connect(r.slider, &QSlider::valueChanged, this,
                [this, row](int position) { SliderMoved(row, position); });
        // editingFinished comes on Return or when the focus leaves, not with each key, and setText
        // does not raise it, so ShowSettings can fill the fields without starting an edit.
        connect(r.value, &QLineEdit::editingFinished, this, [this, row] { ValueEdited(row); });
        connect(r.from, &QLineEdit::editingFinished, this, [this, row] { RangeEdited(row); });
        connect(r.to, &QLineEdit::editingFinished, this, [this, row] { RangeEdited(row); });
    }

    auto* play = new QHBoxLayout;
    PlayButton = new QPushButton(QStringLiteral("Play T"), this);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayMode = new QComboBox(this);
    PlayMode->setObjectName(QStringLiteral("PlayMode"));
    PlayMode->addItem(QStringLiteral("Loop"));
    PlayMode->addItem(QStringLiteral("Back and forth"));
    SecondsPerRun = new QLineEdit(QStringLiteral("4"), this);
    SecondsPerRun->setObjectName(QStringLiteral("SecondsPerRun"));
    SecondsPerRun->setMaximumWidth(60);
    // The button's name is its text, Play T or Pause T.
    PlayButton->setAccessibleDescription(QStringLiteral("Runs T over its range, or stops the run"));
    Describe(PlayMode, QStringLiteral("Play mode"),
             QStringLiteral("Whether a run starts again at the range's start, or turns back"));
    PlayMode->view()->setAccessibleName(PlayMode->accessibleName());
    Describe(SecondsPerRun, QStringLiteral("Seconds per run"),
             QStringLiteral("The time from one end of the range to the other, a number of "
                            "seconds above 0"));
    auto* seconds = new QLabel(QStringLiteral("seconds per run"), this);
    seconds->setBuddy(SecondsPerRun);
    play->addWidget(PlayButton);
    play->addWidget(PlayMode);
    play->addWidget(SecondsPerRun);
    play->addWidget(seconds);
    play->addStretch();
    grid->addLayout(play, static_cast<int>(kUserConstantCount) + 1, 0, 1, 5);

    connect(PlayButton, &QPushButton::clicked, this, [this] { Playing() ? Pause() : Play(); });
    connect(SecondsPerRun, &QLineEdit::editingFinished, this, [this] {
        double seconds = 0.0;
        const bool good = ReadConstantNumber(Bytes(SecondsPerRun), seconds) && seconds > 0.0;
        Mark(SecondsPerRun, good ? QString() : QStringLiteral("A number of seconds above 0"));
        // The run goes on from where it is, at the new speed.
        if (good && Playing()) Play();
    });
    // The timer only sets how often T is moved. PlayStep works out the place from the clock, so
    // late ticks make the run coarser but not slower.
    playTimer_.setInterval(kPlayIntervalMs);
    connect(&playTimer_, &QTimer::timeout, this, &ConstantsPanel::PlayStep);
    // Play stops at its first error: one box, and Pause, Exit and the close
    // stay within reach.
    connect(&runner_, &PassRunner::ErrorShown, this, &ConstantsPanel::Pause);

    connect(&model_, &InputModel::SettingsChanged, this, &ConstantsPanel::ShowSettings);
    ShowSettings();
}

void ConstantsPanel::ShowSettings() {
    DrawSettings settings = model_.Inputs().settings;
    for (std::size_t row = 0; row < kUserConstantCount; ++row) {
        const ConstantSetting& setting = SettingOf(settings, row);
        Row& r = Rows[row];
        // Without the blocker setValue would run SliderMoved, which writes the slider's rounded
        // value into the model: 0.12345 in a range from 0 to 1 sits at position 123 and would
        // become 0.123.
        const QSignalBlocker blockSlider(r.slider);
        r.slider->setValue(SliderPosition(setting));
        // A field being typed into keeps what is typed.
        if (!r.value->hasFocus()) r.value->setText(NumberText(setting.value));
        if (!r.from->hasFocus()) r.from->setText(NumberText(setting.from));
        if (!r.to->hasFocus()) r.to->setText(NumberText(setting.to));
    }
}

void ConstantsPanel::SetConstant(std::size_t row, const ConstantSetting& setting,
                                 InputModel::Step step) {
    DrawSettings settings = model_.Inputs().settings;
    // An unchanged setting stops here, so leaving a field without editing it neither writes to the
    // model nor asks for a drawing.
    if (SettingOf(settings, row) == setting) return;
    SettingOf(settings, row) = setting;
    model_.SetSettings(settings, step);
    // Told last, when the model already holds the new value.
    runner_.ChangedByHand();
}

void ConstantsPanel::SliderMoved(std::size_t row, int position) {
    ConstantSetting setting = Current(model_, row);
    setting.value = SliderValue(setting, position);
    // Written even if the field has the focus, which ShowSettings would respect: the slider's
    // value replaces whatever was typed, and with it any mark on that text.
    Rows[row].value->setText(NumberText(setting.value));
    Mark(Rows[row].value, {});
    // A held slider ends its step when it is let go; a key or a click on
    // the groove is a step of its own.
    SetConstant(row, setting,
                Rows[row].slider->isSliderDown() ? InputModel::Step::Continues
                                                 : InputModel::Step::Ends);
}

// Takes any number that can be read, also one outside the range, which stays as it is while the
// slider rests at an end. Refused text is left in the field to be corrected, and the model keeps
// its value.
void ConstantsPanel::ValueEdited(std::size_t row) {
    ConstantSetting setting = Current(model_, row);
    double value = 0.0;
    if (!ReadConstantNumber(Bytes(Rows[row].value), value)) {
        Mark(Rows[row].value,
             QStringLiteral("No number: the value stays ") + NumberText(setting.value));
        return;
    }
    Mark(Rows[row].value, {});
    setting.value = value;
    SetConstant(row, setting, InputModel::Step::Ends);
    // Needed also when SetConstant found nothing to change: a number typed in another form is then
    // rewritten as NumberText gives it, once the field has lost the focus.
    ShowSettings();
}

// Both ends are read whichever was edited, since they are valid only as a pair. Nothing reaches
// the model until both are numbers and the start lies below the end; 2 to 2 is refused.
void ConstantsPanel::RangeEdited(std::size_t row) {
    ConstantSetting setting = Current(model_, row);
    Row& r = Rows[row];
    double from = 0.0, to = 0.0;
    const bool fromRead = ReadConstantNumber(Bytes(r.from), from);
    const bool toRead = ReadConstantNumber(Bytes(r.to), to);
    Mark(r.from, fromRead ? QString() : QStringLiteral("No number"));
    Mark(r.to, toRead ? QString() : QStringLiteral("No number"));
    if (!fromRead || !toRead) return;
    if (!(from < to)) {
        Mark(r.to, QStringLiteral("The range ends above its start"));
        return;
    }
    // The value is not pulled into the new range: 0.5 stays 0.5 when the range becomes 1 to 2, and
    // the slider then shows position 0.
    setting.from = from;
    setting.to = to;
    // The range is the slider's, and changes no picture.
    DrawSettings settings = model_.Inputs().settings;
    SettingOf(settings, row) = setting;
    // Written directly, as SetConstant would also report a change by hand to the runner.
    model_.SetSettings(settings, InputModel::Step::Ends);
}

// Also called during a run to go on at a new speed. Start phase and clock are renewed together, so
// the time already played is not counted twice. T at 3 in a range from 2 to 6 starts at phase
// 0.25, and a T outside the range starts from the nearer end.
void ConstantsPanel::Play() {
    const ConstantSetting& t = model_.Inputs().settings.t;
    playStartPhase_ = std::clamp(ConstantFraction(t.from, t.to, t.value), 0.0, 1.0);
    // Back and forth from the end of the range goes back first.
    if (PlayMode->currentIndex() == static_cast<int>(Mode::BackAndForth) && playStartPhase_ >= 1.0)
        playStartPhase_ = 1.0;
    playClock_.start();
    playTimer_.start();
    PlayButton->setText(QStringLiteral("Pause T"));
}

// Also reached when nothing plays, from hideEvent or after an error. Only a run in progress closes
// the undo step, and this is asked before the timer stops, because Playing reads the timer.
void ConstantsPanel::Pause() {
    // A run played is one step, from where Play began to where it stops.
    if (Playing()) model_.EndStep();
    playTimer_.stop();
    PlayButton->setText(QStringLiteral("Play T"));
}

void ConstantsPanel::hideEvent(QHideEvent* event) {
    // A closed panel plays nothing.
    Pause();
    QWidget::hideEvent(event);
}

void ConstantsPanel::PlayStep() {
    double seconds = 0.0;
    // While the field holds no usable number, the run goes at 4 seconds, the value the field
    // starts with.
    if (!ReadConstantNumber(Bytes(SecondsPerRun), seconds) || !(seconds > 0.0)) seconds = 4.0;
    // The phase counts runs since the start of the range: begun at 0.5, after 3000 ms at 4 seconds
    // per run it is 1.25.
    const double phase =
        playStartPhase_ + static_cast<double>(playClock_.elapsed()) / 1000.0 / seconds;
    double place = 0.0;
    if (PlayMode->currentIndex() == static_cast<int>(Mode::BackAndForth)) {
        // There and back makes a cycle of 2, the second half running downwards: phase 1.25 gives
        // place 0.75.
        const double turn = std::fmod(phase, 2.0);
        place = turn <= 1.0 ? turn : 2.0 - turn;
    } else {
        // Only the fraction counts, so phase 1.25 gives place 0.25, and a run begun at the end of
        // the range goes on from its start.
        place = std::fmod(phase, 1.0);
    }
    const std::size_t row = ConstantRow(*FindUserConstant("t"));
    ConstantSetting setting = Current(model_, row);
    setting.value = ValueAt(setting, place);
    // Each tick continues the same undo step until Pause ends it.
    SetConstant(row, setting, InputModel::Step::Continues);
    ShowSettings();
}
