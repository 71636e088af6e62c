/*
 * Gives a view window its constants panel and its mesh and animation exports. One object per
 * window, kept as the window's child, holds the actions for every menu that offers them. An export
 * action gets its request from a replaceable function, by default a dialog that stays open until
 * its fields are accepted, and hands it to the export method. The export copies the inputs that
 * are shown, runs the work through RunExportJob while the window answers, and then reports from
 * two sources: the job's end, which carries what was thrown, and the result the work itself filled
 * in.
 */
#include "ui/ExportMenu.h"

#include "animation/AnimationOutput.h"
#include "animation/ConstantUse.h"
#include "meshexport/MeshExport.h"
#include "meshexport/MeshWriters.h"
#include "ui/ConstantsPanel.h"
#include "ui/ErrorBox.h"
#include "ui/ExportJob.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"
#include "ui/ViewWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The file dialog's filter of the mesh endings: "Mesh files (*.obj *.stl *.ply)".
QString MeshFileFilter() {
    // The endings bring their own dot, so only the star is added; a blank goes before each but the
    // first.
    QString patterns;
    for (const MeshEnding& ending : kMeshEndings)
        patterns += (patterns.isEmpty() ? "*" : " *") + QString::fromLatin1(ending.ending);
    return QStringLiteral("Mesh files (%1)").arg(patterns);
}

// Trimmed, so that a field holding " 0 " compares equal to "0" and the sweep texts joined from
// several fields carry no stray blanks at their ends.
std::string Bytes(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

QString Number(std::uint64_t count) {
    return QString::number(count);
}

// A line edit with a "Browse…" button beside it, in one row of a form.
QLineEdit* AddPathRow(QFormLayout& form, QDialog& dialog, const QString& label,
                      const std::function<QString(const QString&)>& browse) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(&dialog);
    edit->setMinimumWidth(280);
    edit->setAccessibleName(label);
    edit->setAccessibleDescription(QStringLiteral("The name of the file to write"));
    auto* button = new QPushButton(QStringLiteral("Browse…"), &dialog);
    button->setAccessibleName(QStringLiteral("Browse"));
    button->setAccessibleDescription(QStringLiteral("Chooses the file in a file dialog"));
    // The browse function is captured by copy, because the click comes long after this function
    // has returned.
    QObject::connect(button, &QPushButton::clicked, &dialog, [edit, browse] {
        const QString chosen = browse(edit->text());
        // An empty name means that the file dialog was cancelled; the name typed before then
        // stays.
        if (!chosen.isEmpty()) edit->setText(chosen);
    });
    row->addWidget(edit);
    row->addWidget(button);
    form.addRow(label, row);
    return edit;
}

// Only Cancel is connected here. Each dialog connects OK itself, because it has to check its
// fields before it may close.
QDialogButtonBox* AddButtons(QFormLayout& form, QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
    return buttons;
}

} // namespace

// The view window is the parent, so this object, its actions and the references it holds to the
// window end together.
ConstantsAndExports::ConstantsAndExports(ViewWindow& view, InputModel& model, PassRunner& runner)
    : QObject(&view), view_(view), model_(model), runner_(runner) {
    setObjectName(QStringLiteral("ConstantsAndExports"));
    // The actions call these functions when they are triggered, so a replacement set after
    // construction takes effect for the next export.
    AskMesh = [this] { return AskMeshWithDialog(); };
    AskAnimation = [this] { return AskAnimationWithDialog(); };

    // The object names matter: RunExportJob disables the window's actions whose names stand in
    // kExportActionNames, and ExportMesh and ExportAnimation are two of them. A name changed only
    // here would leave its entry enabled during a running export.
    auto addAction = [this](const char* name, const QString& text, auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        view_.addAction(action);
        return action;
    };
    ConstantsAction =
        addAction("Constants", QStringLiteral("Co&nstants…"), [this] { ShowConstants(); });
    ExportMeshAction = addAction("ExportMesh", QStringLiteral("Export &Mesh…"), [this] {
        // Covers both the dialog and the export, so that an exception from either ends in an error
        // box instead of reaching Qt's event loop.
        RunHandler(&view_, [this] {
            if (const std::optional<MeshExportRequest> request = AskMesh()) ExportMesh(*request);
        });
    });
    ExportAnimationAction =
        addAction("ExportAnimation", QStringLiteral("Export &Animation…"), [this] {
            RunHandler(&view_, [this] {
                if (const std::optional<AnimationExportRequest> request = AskAnimation())
                    ExportAnimation(*request);
            });
        });
}

ConstantsAndExports& ConstantsAndExportsOf(ViewWindow& view, InputModel& model,
                                           PassRunner& runner) {
    // A new object becomes a direct child of the window, which is how the next call finds it. The
    // model and the runner are therefore used only by the call that creates it.
    auto* actions = view.findChild<ConstantsAndExports*>(QString(), Qt::FindDirectChildrenOnly);
    if (!actions) actions = new ConstantsAndExports(view, model, runner);
    return *actions;
}

ConstantsAndExports& AddConstantsAndExportActions(QMenu& menu, ViewWindow& view, InputModel& model,
                                                  PassRunner& runner) {
    // Several menus can be filled this way. They share the actions, so an entry disabled during an
    // export is disabled in all of them.
    ConstantsAndExports* actions = &ConstantsAndExportsOf(view, model, runner);
    menu.addAction(actions->ConstantsAction);
    menu.addAction(actions->ExportMeshAction);
    menu.addAction(actions->ExportAnimationAction);
    return *actions;
}

void ConstantsAndExports::ShowConstants() {
    // Placed only when it is made, so a panel the user has moved comes back where it was left.
    if (!panel_) {
        panel_ = new ConstantsPanel(model_, runner_, &view_);
        PlaceBelowView(*panel_);
    }
    panel_->show();
    // An open panel may lie behind other windows, where show alone changes nothing.
    panel_->raise();
    panel_->activateWindow();
}

// The first time, below the view window and aligned with it, where it hides
// neither the picture nor the control panel; kept whole on the screen.
void ConstantsAndExports::PlaceBelowView(QWidget& panel) const {
    // The panel has not been shown yet, so its size has to be settled before it can be used for
    // the placing below.
    panel.adjustSize();
    const QRect view = view_.frameGeometry();
    // The panel's frame, not yet there, as wide as the view window's.
    const QSize frame = panel.size() + (view.size() - view_.size());
    // QRect::bottom is the last row inside the rectangle, hence the 1: a frame from 100 with
    // height 500 has its bottom at 599, and the panel starts at 600 plus the gap.
    QPoint place(view.left(), view.bottom() + 1 + kPanelGap);
    if (const QScreen* screen = view_.screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1920 a frame 800 wide starts at 1120 at most. The outer max comes
        // last, so a panel wider than the screen keeps its left edge visible and runs over on the
        // right; the same holds for the top edge below.
        place.setX(
            std::max(room.x(), std::min(place.x(), room.x() + room.width() - frame.width())));
        place.setY(
            std::max(room.y(), std::min(place.y(), room.y() + room.height() - frame.height())));
    }
    panel.move(place);
}

PassInputs ConstantsAndExports::ShownInputs() const {
    // The inputs of the drawn picture come first, so an export matches what is on the screen even
    // when the model has been edited since. The model serves only while nothing has been drawn.
    // The result is a copy.
    return runner_.DrawnInputs() ? *runner_.DrawnInputs() : model_.Inputs();
}

bool ConstantsAndExports::ExportMesh(const MeshExportRequest& request) {
    const QString title = QStringLiteral("Export Mesh");
    // Checked here as well as in the dialog, because AskMesh can be replaced and a request may
    // come without the dialog's check.
    if (!HasMeshEnding(request.path.toStdString())) {
        ShowErrorBox(&view_,
                     QStringLiteral("Cannot export the mesh to %1: the name ends in "
                                    "neither %2")
                         .arg(request.path, QString::fromStdString(MeshEndingsText("nor"))));
        return false;
    }
    MeshExportOptions options;
    options.thickness = request.thickness;
    // The exporter gets the name as bytes in the system's file name encoding, while the messages
    // to the user keep the text as it was entered.
    const std::string path = QFile::encodeName(request.path).toStdString();
    // The job reads copies of its own, on its own thread.
    const PassInputs inputs = ShownInputs();
    MeshExportResult result;
    bool cancelled = false;
    // The work may refer to these locals because RunExportJob joins its thread before it returns.
    // The leading :: is needed: without it the name would find this method instead of the free
    // function that writes the mesh.
    const JobEnd end = RunExportJob(
        view_, title, QStringLiteral("Sampling the surface…"),
        [&](JobControl& control) { result = ::ExportMesh(inputs, path, options, &control); },
        cancelled);
    // A Cancel that came while the finished file was being committed is too
    // late: the file is there, and the user is told so.
    if (result.outcome == MeshExportOutcome::Cancelled) return false;
    // A job that was cancelled and then ended by an exception counts as cancelled, so no error box
    // appears.
    if (cancelled && end.outcome != JobOutcome::Finished) return false;
    // An exception left result unassigned, so the job's message is put into it and the error box
    // below serves both kinds of failure.
    if (end.outcome != JobOutcome::Finished) {
        result.outcome = MeshExportOutcome::InputError;
        result.message = end.message;
    }
    if (result.outcome != MeshExportOutcome::Written) {
        ShowErrorBox(&view_, QStringLiteral("Cannot export the mesh to %1: %2")
                                 .arg(request.path, QString::fromStdString(result.message)));
        return false;
    }
    // All three values go in with one call of arg, so a file name that contains "%1" is not taken
    // for a place to fill.
    QString text =
        QStringLiteral("%1 vertices and %2 faces written to %3.")
            .arg(Number(result.counts.vertices), Number(result.counts.faces), request.path);
    // The warnings are added to the message of success: the file has been written, and the method
    // still returns true.
    if (result.undefined.count > 0)
        text += QStringLiteral("\n\n") + QString::fromStdString(MeshUndefinedWarning(path, result));
    if (const std::string warning = MeshSolidWarning(path, result); !warning.empty())
        text += QStringLiteral("\n\n") + QString::fromStdString(warning);
    QMessageBox::information(&view_, title, text);
    return true;
}

bool ConstantsAndExports::ExportAnimation(const AnimationExportRequest& request) {
    // The inputs and the picture's size are taken once, before the job starts. The window stays
    // usable meanwhile, and a resize or a new drawing must not change the frames half way.
    const PassInputs base = ShownInputs();
    const int width = view_.State().Surface.Width();
    const int height = view_.State().Surface.Height();
    const int frames = request.sweep.frames;
    std::string error;
    // Opened before the job, so a target that cannot be used is refused before any frame is drawn.
    // The sink is owned here and outlives the worker, which only borrows it.
    const std::unique_ptr<AnimationSink> sink = OpenAnimationOutput(
        QFile::encodeName(request.target).toStdString(), frames, width, height, request.fps, error);
    if (!sink) {
        ShowErrorBox(&view_, QStringLiteral("Cannot export the animation to %1: %2")
                                 .arg(request.target, QString::fromStdString(error)));
        return false;
    }

    // The frames are drawn one after the other on a thread of their own;
    // Cancel stops the frame under way, and the frames before it stay.
    AnimationReport report;
    // RunExportJob needs it, but the message below goes by report.stopped, which comes with the
    // number of frames done.
    bool cancelled = false;
    const JobEnd end = RunExportJob(
        view_, QStringLiteral("Export Animation"), QStringLiteral("Drawing the frames…"),
        [&](JobControl& control) {
            report = RenderAnimation(
                base, request.sweep, width, height, *sink,
                [&control](int done, int total) {
                    // Moves the bar by whole frames: 12 of 48 done sets it to 12 with a maximum of
                    // 48. The false returned after a Cancel asks the renderer to stop, and the
                    // control passed along reaches into the frame being drawn.
                    control.Report(done, total);
                    return !control.cancel.load();
                },
                1, &control);
        },
        cancelled);
    // After an exception the report was never assigned, so nothing in it may be read; the job's
    // own message is shown.
    if (end.outcome != JobOutcome::Finished) {
        ShowErrorBox(&view_, QStringLiteral("Cannot export the animation to %1: %2")
                                 .arg(request.target, QString::fromStdString(end.message)));
        return false;
    }
    // Running out of memory is reported like a failure of the output, unless the sink has given a
    // reason of its own, which then stands.
    if (report.outOfMemory && report.sinkError.empty()) report.sinkError = kOutOfMemoryMessage;
    if (!report.sinkError.empty()) {
        ShowErrorBox(&view_, QStringLiteral("Cannot export the animation to %1: %2")
                                 .arg(request.target, QString::fromStdString(report.sinkError)));
        return false;
    }
    // The target is filled in last, so a "%1" in its name is left alone. A stopped export also
    // returns true, as its finished frames are kept.
    QString text = report.stopped
                       ? QStringLiteral("Stopped after %1 of %2 frames; %3 holds them.")
                             .arg(report.framesDone)
                             .arg(frames)
                             .arg(request.target)
                       : QStringLiteral("%1 frames written to %2.").arg(frames).arg(request.target);
    // Unfinished frames do not make the export fail. The index counts from 0 and the message from
    // 1, so a firstFailedFrame of 0 is shown as frame 1.
    if (report.failedFrames > 0)
        text += QStringLiteral("\n\n%1 frames did not finish; the first, frame %2: %3")
                    .arg(report.failedFrames)
                    .arg(report.firstFailedFrame + 1)
                    .arg(QString::fromStdString(report.failureMessage));
    QMessageBox::information(&view_, QStringLiteral("Export Animation"), text);
    return true;
}

std::optional<MeshExportRequest> ConstantsAndExports::AskMeshWithDialog() {
    QDialog dialog(&view_);
    dialog.setWindowTitle(QStringLiteral("Export Mesh"));
    auto* form = new QFormLayout(&dialog);
    QLineEdit* path = AddPathRow(*form, dialog, QStringLiteral("File"), [this](const QString& at) {
        return QFileDialog::getSaveFileName(&view_, QStringLiteral("Export Mesh"),
                                            at.isEmpty() ? QStringLiteral("surface.stl") : at,
                                            MeshFileFilter());
    });
    auto* thickness = new QLineEdit(QStringLiteral("0"), &dialog);
    thickness->setToolTip(QStringLiteral("The solid's thickness; 0 for the bare surface"));
    thickness->setAccessibleName(QStringLiteral("Thickness"));
    thickness->setAccessibleDescription(thickness->toolTip());
    form->addRow(QStringLiteral("Thickness"), thickness);
    QDialogButtonBox* buttons = AddButtons(*form, dialog);

    MeshExportRequest request;
    // Runs at each press of OK. A refused field shows its error over the dialog and returns before
    // accept, so the dialog stays open with everything typed.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        request.path = path->text();
        const std::string width = Bytes(thickness);
        // The request outlives a refused press, so the thickness is set back to 0 before the field
        // is read again.
        request.thickness = 0.0;
        // Only the text 0 itself means the bare surface and skips ReadThickness; any other text,
        // an empty one too, has to pass it.
        if (width != "0" && !ReadThickness(width, request.thickness)) {
            ShowErrorBox(&dialog, QStringLiteral("The thickness is a number above 0, or 0 for "
                                                 "the bare surface"));
            return;
        }
        if (!HasMeshEnding(request.path.toStdString())) {
            ShowErrorBox(&dialog, QStringLiteral("The file's name ends in %1")
                                      .arg(QString::fromStdString(MeshEndingsText())));
            return;
        }
        dialog.accept();
    });
    // After Cancel the request may still hold values from a refused press, so it is not returned.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return request;
}

namespace {

// The fields of the Export Animation dialog.
struct AnimationFields {
    // The widgets belong to the dialog, so these pointers are good only while it lives. The orbit
    // reads degrees, a constant reads from and to, and both read frames.
    QComboBox* vary;
    QLineEdit* from;
    QLineEdit* to;
    QLineEdit* degrees;
    QLineEdit* frames;
    QLineEdit* fps;
    QLineEdit* target;
    int orbit; // the entry of vary that turns the eye
};

// The export the fields ask for; none, and why, when they ask for none.
std::optional<AnimationExportRequest> RequestOf(const AnimationFields& f, std::string& error) {
    // The renderer's own reading of --animate and --orbit, and its words.
    std::optional<AnimationSweep> sweep;
    if (f.vary->currentIndex() == f.orbit) {
        // 360 degrees in 48 frames become the text "360:48".
        sweep = ParseOrbitText(Bytes(f.degrees) + ":" + Bytes(f.frames), error);
    } else {
        // The box lists the constants in the order of kUserConstants, so its index is also the
        // array's. From 0 to 1 in 48 frames gives the constant's name followed by "=0:1:48".
        const char* name = kUserConstants[std::size_t(f.vary->currentIndex())].name;
        sweep = ParseAnimateText(std::string(name) + "=" + Bytes(f.from) + ":" + Bytes(f.to) + ":" +
                                     Bytes(f.frames),
                                 error);
    }
    if (!sweep) return std::nullopt;
    bool fpsRead = false;
    // A text such as "12.5" or an empty field fails to convert, and 0 converts but is out of
    // range; both get the same message.
    const int rate = f.fps->text().trimmed().toInt(&fpsRead);
    if (!(fpsRead && rate >= 1 && rate <= kMostAnimationFps)) {
        error = "Frames a second: a whole number from 1 to " + std::to_string(kMostAnimationFps);
        return std::nullopt;
    }
    AnimationExportRequest request{*sweep, f.target->text(), rate};
    // Tested in the same encoding in which ExportAnimation later opens the target, so both look at
    // the same name.
    if (AnimationTargetOf(QFile::encodeName(request.target).toStdString()) ==
        AnimationTarget::None) {
        error = "The target is an existing folder or a name ending in .gif";
        return std::nullopt;
    }
    return request;
}

} // namespace

std::optional<AnimationExportRequest> ConstantsAndExports::AskAnimationWithDialog() {
    QDialog dialog(&view_);
    dialog.setWindowTitle(QStringLiteral("Export Animation"));
    auto* form = new QFormLayout(&dialog);
    auto* vary = new QComboBox(&dialog);
    // The order of the entries is relied on below: the constants stand at their array indexes and
    // the orbit follows at kUserConstantCount.
    for (const UserConstant& constant : kUserConstants)
        vary->addItem(QString::fromLatin1(constant.name).toUpper());
    vary->addItem(QStringLiteral("Orbit (the horizontal angle)"));
    // A constant the formulas read, else the orbit: a constant no formula
    // reads would give frames all alike.
    const UserConstant* proposed = ConstantToAnimate(model_.Inputs());
    vary->setCurrentIndex(static_cast<int>(proposed ? ConstantRow(*proposed) : kUserConstantCount));
    form->addRow(QStringLiteral("Vary"), vary);
    auto* from = new QLineEdit(&dialog);
    auto* to = new QLineEdit(&dialog);
    auto* degrees = new QLineEdit(QStringLiteral("360"), &dialog);
    auto* frames = new QLineEdit(QStringLiteral("48"), &dialog);
    auto* fps = new QLineEdit(QString::number(kDefaultAnimationFps), &dialog);
    form->addRow(QStringLiteral("From"), from);
    form->addRow(QStringLiteral("To"), to);
    form->addRow(QStringLiteral("Degrees"), degrees);
    form->addRow(QStringLiteral("Frames"), frames);
    form->addRow(QStringLiteral("Frames a second"), fps);
    QLineEdit* target =
        AddPathRow(*form, dialog, QStringLiteral("Folder or .gif"), [this](const QString& at) {
            return QFileDialog::getSaveFileName(&view_, QStringLiteral("Export Animation"),
                                                at.isEmpty() ? QStringLiteral("animation.gif") : at,
                                                QStringLiteral("GIF animations (*.gif)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
        });
    QDialogButtonBox* buttons = AddButtons(*form, dialog);
    struct Field {
        QWidget* field;
        const char* name;
        const char* accessibleName;
        QString description;
    };
    for (const Field& f : {
             Field{vary, "Vary", "Vary",
                   QStringLiteral("What changes from frame to frame: a constant, or the eye")},
             Field{from, "From", "From", QStringLiteral("The constant's value in the first frame")},
             Field{to, "To", "To", QStringLiteral("The constant's value in the last frame")},
             Field{degrees, "Degrees", "Degrees",
                   QStringLiteral("How far the eye turns round, in degrees")},
             Field{frames, "Frames", "Frames", QStringLiteral("The number of frames")},
             Field{fps, "Fps", "Frames a second",
                   QStringLiteral("A whole number from 1 to %1").arg(kMostAnimationFps)},
             Field{target, "Target", "Folder or .gif",
                   QStringLiteral("A folder for the frames as PNG files, or a GIF file's name")},
         }) {
        // For the target this replaces the description set by AddPathRow, which speaks of a file
        // only, while a folder is allowed here too.
        f.field->setObjectName(QString::fromLatin1(f.name));
        f.field->setAccessibleName(QString::fromLatin1(f.accessibleName));
        f.field->setAccessibleDescription(f.description);
    }
    // The drop-down list is a widget of its own and needs the name as well. This has to follow the
    // loop, which gives the box its name.
    vary->view()->setAccessibleName(vary->accessibleName());

    const int orbit = static_cast<int>(kUserConstantCount);
    // Enables the fields that the chosen entry uses and fills in the range stored for a constant,
    // replacing what was typed in From and To.
    auto showRange = [&](int index) {
        const bool isOrbit = index == orbit;
        from->setEnabled(!isOrbit);
        to->setEnabled(!isOrbit);
        degrees->setEnabled(isOrbit);
        // Besides leaving the range as it is, this return keeps the orbit's index, one past the
        // last constant, away from the array below.
        if (isOrbit) return;
        const ConstantSetting& setting =
            model_.Inputs().settings.*kUserConstants[std::size_t(index)].setting;
        from->setText(QString::fromStdString(ConstantNumberText(setting.from)));
        to->setText(QString::fromStdString(ConstantNumberText(setting.to)));
    };
    // Called once by hand, because the first entry was chosen before the signal was connected.
    showRange(vary->currentIndex());
    connect(vary, &QComboBox::currentIndexChanged, &dialog, showRange);

    const AnimationFields fields{vary, from, to, degrees, frames, fps, target, orbit};
    std::optional<AnimationExportRequest> request;
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        std::string error;
        // Assigned anew at each press: a refused one leaves it empty, and the dialog is accepted
        // only when it holds a request.
        request = RequestOf(fields, error);
        if (request)
            dialog.accept();
        else
            ShowErrorBox(&dialog, QString::fromStdString(error));
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return request;
}
