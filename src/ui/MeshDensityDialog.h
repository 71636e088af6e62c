// The small dialog that asks for the mesh density: the number of steps of r
// and of s, each from 1 to the largest count the pass takes.
#pragma once

#include "view/DrawSettings.h"

#include <QDialog>

#include <optional>

class QSpinBox;

class MeshDensityDialog : public QDialog {
    Q_OBJECT
  public:
    // Starts from the density given; Restore Defaults sets 80 x 20.
    MeshDensityDialog(QWidget* parent, MeshDensity current);

    MeshDensity Density() const;

    QSpinBox* StepsR = nullptr;
    QSpinBox* StepsS = nullptr;
};

// Shows the dialog; the density chosen, or nothing when it is cancelled.
std::optional<MeshDensity> AskMeshDensity(QWidget* parent, MeshDensity current);
