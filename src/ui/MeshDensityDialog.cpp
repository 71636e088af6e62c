/*
 * Builds a modal dialog around two bounded spin boxes and turns its outcome into an optional
 * density. The constructor fills the boxes from the density given, Restore Defaults only rewrites
 * them, and AskMeshDensity reads them back after Ok, so nothing outside the dialog changes until
 * its caller uses the returned value.
 */
#include "ui/MeshDensityDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox* MakeSteps(QWidget* parent, const char* name, char parameter, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QStringLiteral("Steps of %1").arg(QChar::fromLatin1(parameter)));
    box->setAccessibleDescription(
        QStringLiteral("The number of steps of the parameter %1, from 1 to %2")
            .arg(QChar::fromLatin1(parameter))
            .arg(kMaxMeshSteps));
    // The range goes first because a QSpinBox starts with 0 to 99 and clamps what it is given: 200
    // set before the range would become 99.
    box->setRange(1, kMaxMeshSteps);
    box->setValue(value);
    return box;
}

} // namespace

MeshDensityDialog::MeshDensityDialog(QWidget* parent, MeshDensity current) : QDialog(parent) {
    setObjectName(QStringLiteral("MeshDensityDialog"));
    setWindowTitle(QStringLiteral("Mesh Density"));
    StepsR = MakeSteps(this, "MeshStepsR", 'r', current.r);
    StepsS = MakeSteps(this, "MeshStepsS", 's', current.s);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::RestoreDefaults)
        ->setAccessibleDescription(QStringLiteral("Sets %1 steps of r and %2 of s")
                                       .arg(kDefaultMesh.r)
                                       .arg(kDefaultMesh.s));
    // This button has the reset role, which emits neither accepted nor rejected, so it needs its
    // own connection and the dialog stays open after it.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] {
                StepsR->setValue(kDefaultMesh.r);
                StepsS->setValue(kDefaultMesh.s);
            });
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Steps of &r:"), StepsR);
    layout->addRow(QStringLiteral("Steps of &s:"), StepsS);
    layout->addRow(buttons);
}

MeshDensity MeshDensityDialog::Density() const {
    return {StepsR->value(), StepsS->value()};
}

std::optional<MeshDensity> AskMeshDensity(QWidget* parent, MeshDensity current) {
    MeshDensityDialog dialog(parent, current);
    // Escape and the window's close button also end in Rejected, so they return nothing just as
    // Cancel does.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Density();
}
