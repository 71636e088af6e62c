/*
 * Builds a form from the current colour settings and gives back an edited copy, leaving the
 * caller's settings alone. A change of the formula runs MarkFormula, which only tints the field; a
 * change of the range ends or their tick box runs Check, which decides whether OK can be pressed.
 * Check and Settings join the two ends into the same "low:high" text for ReadColourRange, so the
 * test before OK and the reading after it agree.
 */
#include "ui/ColourDialog.h"

#include "surfacefiles/ColourOptions.h"
#include "ui/InputMarks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <string>

namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The order must be that of the items added to Map in the constructor: an index of the combo box
// is used directly as an index here, both to show the current map and to read the chosen one.
constexpr ColourMapKind kMaps[] = {ColourMapKind::Viridis, ColourMapKind::Cividis,
                                   ColourMapKind::CoolWarm};

} // namespace

ColourDialog::ColourDialog(QWidget* parent, const ColourSettings& current) : QDialog(parent) {
    setObjectName(QStringLiteral("ColourDialog"));
    setWindowTitle(QStringLiteral("Colour by Function"));
    Formula = MakeEdit(this, "ColourFormula", current.formula);
    Formula->setPlaceholderText(QStringLiteral("none: the plain colours"));
    connect(Formula, &QLineEdit::textChanged, this, &ColourDialog::MarkFormula);
    // The text was set before the signal was connected, so the first mark has to be asked for by
    // hand.
    MarkFormula();

    Map = new QComboBox(this);
    Map->setObjectName(QStringLiteral("ColourMap"));
    Map->addItem(QStringLiteral("viridis"));
    Map->addItem(QStringLiteral("cividis"));
    Map->addItem(QStringLiteral("coolwarm (diverging)"));
    for (int k = 0; k < 3; ++k)
        if (kMaps[k] == current.map) Map->setCurrentIndex(k);

    FixedRange = new QCheckBox(QStringLiteral("&Fixed range"), this);
    FixedRange->setObjectName(QStringLiteral("ColourFixedRange"));
    FixedRange->setChecked(current.fixedRange);
    const std::string range = ColourRangeText(current.lo, current.hi);
    // The two fields take what stands on either side of the first colon: "-1:2" gives "-1" and
    // "2".
    const std::size_t colon = range.find(':');
    Low = MakeEdit(this, "ColourLow", range.substr(0, colon));
    High = MakeEdit(this, "ColourHigh", range.substr(colon + 1));
    Bar = new QCheckBox(QStringLiteral("Colour &bar"), this);
    Bar->setObjectName(QStringLiteral("ColourBar"));
    Bar->setChecked(current.bar);
    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("ColourProblem"));

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only now because Check uses Problem and the OK button, which have to exist before
    // the first signal can arrive.
    for (QLineEdit* edit : {Low, High})
        connect(edit, &QLineEdit::textChanged, this, &ColourDialog::Check);
    connect(FixedRange, &QCheckBox::toggled, this, &ColourDialog::Check);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Colour formula c(r,s):"), Formula);
    layout->addRow(QStringLiteral("&Map:"), Map);
    layout->addRow(FixedRange);
    layout->addRow(QStringLiteral("&Low end:"), Low);
    layout->addRow(QStringLiteral("&High end:"), High);
    layout->addRow(Bar);
    layout->addRow(Problem);
    layout->addRow(buttons_);
    Check();
}

std::optional<ColourSettings> ColourDialog::Settings() const {
    ColourSettings settings;
    settings.formula = Formula->text().toStdString();
    // A combo box without a selection has index -1, which is taken as the first map.
    settings.map = kMaps[std::max(0, Map->currentIndex())];
    settings.bar = Bar->isChecked();
    settings.fixedRange = FixedRange->isChecked();
    // With the range taken from the mesh, lo and hi keep the defaults of ColourSettings; the text
    // in the disabled fields is not read and cannot make the result empty.
    if (!settings.fixedRange) return settings;
    const std::string range = (Low->text() + QLatin1Char(':') + High->text()).toStdString();
    // ReadColourRange returns the reason for a refusal, so a value here means failure.
    if (ReadColourRange(range, settings.lo, settings.hi)) return std::nullopt;
    return settings;
}

// As the control panel marks its formulas; no formula is no fault here.
void ColourDialog::MarkFormula() {
    const std::string text = Formula->text().toStdString();
    const std::string mark = text.empty() ? std::string() : FormulaMark(text);
    QString tip = QStringLiteral("Colour formula c(r,s): it may also read x, y and z, the point");
    // A fresh palette carries no tint, so setting it also removes the mark of an earlier text.
    QPalette palette;
    if (!mark.empty()) {
        tip += QLatin1Char('\n') + QString::fromStdString(mark);
        palette.setColor(QPalette::Base, kMarkColor);
    }
    Formula->setToolTip(tip);
    Formula->setPalette(palette);
}

void ColourDialog::Check() {
    const bool fixed = FixedRange->isChecked();
    Low->setEnabled(fixed);
    High->setEnabled(fixed);
    double lo = 0, hi = 0;
    const std::string range = (Low->text() + QLatin1Char(':') + High->text()).toStdString();
    // The numbers read are dropped, as only the reason matters here. Without a fixed range there
    // is no reason, so clearing the tick box hides the message and enables OK whatever the fields
    // hold.
    const std::optional<std::string> why = fixed ? ReadColourRange(range, lo, hi) : std::nullopt;
    Problem->setText(why ? QString::fromStdString(*why) : QString());
    Problem->setVisible(why.has_value());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!why);
}

std::optional<ColourSettings> AskColourSettings(QWidget* parent, const ColourSettings& current) {
    ColourDialog dialog(parent, current);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Settings();
}
