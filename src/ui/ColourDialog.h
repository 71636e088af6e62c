// The dialog of colour by a function: the colour formula c(r,s), which may
// also read x, y and z, the colour map, the range (from the mesh, or given)
// and the colour bar. A formula that does not compile is marked as the
// control panel marks its formulas; a range whose low end does not lie below
// its high end is told beside it, and OK waits until it does.
#pragma once

#include "view/DrawSettings.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class ColourDialog : public QDialog {
    Q_OBJECT
  public:
    ColourDialog(QWidget* parent, const ColourSettings& current);

    // The settings as the dialog holds them; nothing while the range is bad.
    std::optional<ColourSettings> Settings() const;

    QLineEdit* Formula = nullptr;
    QComboBox* Map = nullptr;
    QCheckBox* FixedRange = nullptr;
    QLineEdit* Low = nullptr;
    QLineEdit* High = nullptr;
    QCheckBox* Bar = nullptr;
    QLabel* Problem = nullptr;

  private:
    void MarkFormula();
    void Check();

    QDialogButtonBox* buttons_ = nullptr;
};

// Shows the dialog; the settings chosen, or nothing when it is cancelled.
std::optional<ColourSettings> AskColourSettings(QWidget* parent, const ColourSettings& current);
