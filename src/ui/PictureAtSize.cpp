/*
 * Saves the surface shown as a PNG of another size by drawing it again off screen. The menu action
 * asks for a size, turns away one that cannot fit in memory, asks for a path and passes both to
 * Save, which runs the drawing and the writing as one job. The drawn inputs and the pixel size of
 * the window's picture are both read before the job starts, since the new view is worked out from
 * the two together. The job reports through a string that is empty when the file was written and
 * also when the user cancelled, so Save checks for cancelling first.
 */
#include "ui/PictureAtSize.h"

#include "picturefiles/ImageFile.h"
#include "picturefiles/PictureSurface.h"
#include "ui/ErrorBox.h"
#include "ui/ExportJob.h"
#include "ui/PassRunner.h"
#include "ui/ViewWindow.h"
#include "view/Draw3D.h"
#include "view/OffscreenDrawing.h"
#include "view/PictureMemory.h"
#include "view/SameViewAtSize.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QMenu>
#include <QSpinBox>

namespace {

QSpinBox* MakeSide(QWidget* parent, const char* name, const char* side, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QStringLiteral("Picture ") + QString::fromLatin1(side));
    box->setAccessibleDescription(QStringLiteral("The picture's %1 in pixels, from 1 to %2")
                                      .arg(QString::fromLatin1(side))
                                      .arg(kMaxPictureSide));
    // The range has to come before the value: a new spin box ends at 99, so a width of 800 set
    // first would be cut to 99. A current size outside the range is moved to its nearer end, 0
    // becoming 1.
    box->setRange(1, kMaxPictureSide);
    box->setValue(value);
    return box;
}

} // namespace

// When SameViewAtSize gives no inputs, the given ones are returned unchanged, and the true flag
// asks the drawing to complete the top bound for the new size.
SizedInputs InputsAtSize(const PassInputs& inputs, QSize shown, int width, int height) {
    if (const std::optional<PassInputs> same =
            SameViewAtSize(inputs, shown.width(), shown.height(), width, height))
        return {*same, false};
    return {inputs, true};
}

std::string WritePictureAtSize(const std::optional<PassInputs>& inputs, QSize shown, int width,
                               int height, const std::string& path, JobControl& control) {
    // Stays empty when nothing has been drawn; the request then carries no inputs, leaves the top
    // bound alone and yields only the white ground.
    std::optional<SizedInputs> sized;
    if (inputs) sized = InputsAtSize(*inputs, shown, width, height);
    const OffscreenRequest request{.inputs = sized ? std::optional(sized->inputs) : std::nullopt,
                                   .width = width,
                                   .height = height,
                                   .clearWhite = true,
                                   .completeTopBound = sized && sized->completeTopBound,
                                   .recorder = nullptr,
                                   .layerDone = {},
                                   .tuning = {}};
    // The pass's error box has been shown on screen already; the picture
    // stops where the error or the fault stopped the pass, as on screen.
    const OffscreenResult drawn = DrawOffscreen(request, control);
    // Tested before the outcomes below, because a cancelled drawing is no failure and its message
    // must not reach an error box.
    if (drawn.outcome == JobOutcome::Cancelled) return {};
    // Tells a stop caused by the inputs from a failure of the job around them. A fault, or an
    // error that the pass itself reports, still leaves a picture worth writing; an error while the
    // pass's own outcome is something else returns its message and writes no file.
    const bool ofThePass =
        drawn.outcome == JobOutcome::Fault ||
        (drawn.outcome == JobOutcome::Error && drawn.pass.outcome == PassOutcome::Error);
    if (!drawn.draw || (drawn.outcome != JobOutcome::Finished && !ofThePass)) return drawn.message;
    // The text stored in the file comes from the inputs the drawing hands back, not from those
    // passed in, so it matches the picture at its new size.
    return WritePng(drawn.draw->Surface, path,
                    inputs ? PictureSurfaceText(drawn.inputs) : std::string());
}

PictureSizeDialog::PictureSizeDialog(QWidget* parent, QSize current) : QDialog(parent) {
    setObjectName(QStringLiteral("PictureSizeDialog"));
    setWindowTitle(QStringLiteral("Save Picture at Size"));
    Width = MakeSide(this, "PictureWidth", "width", current.width());
    Height = MakeSide(this, "PictureHeight", "height", current.height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    // The ampersand makes W the label's shortcut key, and the form layout ties the label to its
    // spin box, so Alt+W moves there; H does the same for the height.
    layout->addRow(QStringLiteral("&Width (pixels):"), Width);
    layout->addRow(QStringLiteral("&Height (pixels):"), Height);
    layout->addRow(buttons);
}

QSize PictureSizeDialog::Size() const {
    return {Width->value(), Height->value()};
}

PictureAtSizeAction::PictureAtSizeAction(ViewWindow& view, std::function<QString()> askPath,
                                         PassRunner& runner)
    : QObject(&view), view_(view), askPath_(std::move(askPath)), runner_(runner) {
    setObjectName(QStringLiteral("PictureAtSizeAction"));
    // Both functions are public members and are looked up at each use, so a replacement set after
    // construction takes effect at the next click.
    AskSize = [this](QSize current) -> std::optional<QSize> {
        PictureSizeDialog dialog(&view_, current);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Size();
    };
    FitMessage = [](QSize size, const DrawSettings& settings) {
        return PictureFitMessage(size.width(), size.height(), settings, false);
    };
    Action = new QAction(QStringLiteral("Save Picture at Si&ze…"), this);
    Action->setObjectName(QStringLiteral("SavePictureAtSize"));
    view_.addAction(Action);
    connect(Action, &QAction::triggered, this, [this] {
        RunHandler(&view_, [this] {
            const PixelSurface& shown = view_.State().Surface;
            const std::optional<QSize> size = AskSize(QSize(shown.Width(), shown.Height()));
            // The size is checked before the path is asked for, so that nobody chooses a file name
            // for a picture that cannot be made.
            if (!size || Refused(*size)) return;
            const QString path = askPath_();
            if (!path.isEmpty()) Save(path, *size);
        });
    });
}

bool PictureAtSizeAction::Refused(QSize size) {
    const std::optional<PassInputs>& inputs = runner_.DrawnInputs();
    // With nothing drawn yet there are no settings to go by, so the default ones stand in for the
    // white picture.
    const std::string message = FitMessage(size, inputs ? inputs->settings : DrawSettings{});
    if (message.empty()) return false;
    ShowErrorBox(
        &view_, QStringLiteral("Cannot save the picture: %1").arg(QString::fromStdString(message)));
    return true;
}

bool PictureAtSizeAction::Save(const QString& path, QSize size) {
    // Checked here as well as in the click handler, since Save can be called directly and the
    // drawn inputs may have changed while the path was being chosen.
    if (Refused(size)) return false;
    // The job reads copies of its own, on its own thread.
    const std::optional<PassInputs> inputs = runner_.DrawnInputs();
    const PixelSurface& picture = view_.State().Surface;
    const QSize shown(picture.Width(), picture.Height());
    // The job takes a plain byte string, so the path is first put into the encoding Qt uses for
    // file names.
    const std::string file = QFile::encodeName(path).toStdString();
    std::string error;
    bool cancelled = false;
    const JobEnd end = RunExportJob(
        view_, QStringLiteral("Save Picture at Size"), QStringLiteral("Drawing the picture…"),
        [&](JobControl& control) {
            error = WritePictureAtSize(inputs, shown, size.width(), size.height(), file, control);
        },
        cancelled);
    // Must precede the test for an empty error: a cancelled job leaves the string empty too and
    // would otherwise count as saved.
    if (cancelled) return false;
    // A job that did not finish may never have assigned the string, so its own message is taken
    // instead.
    if (end.outcome != JobOutcome::Finished) error = end.message;
    if (error.empty()) return true;
    ShowErrorBox(&view_, QStringLiteral("Cannot save the picture to %1: %2")
                             .arg(path, QString::fromStdString(error)));
    return false;
}

PictureAtSizeAction& AddSavePictureAtSizeAction(QMenu& menu, ViewWindow& view,
                                                const std::function<QString()>& askPath,
                                                PassRunner& runner) {
    // The action is a direct child of its view window, so the search by type alone, under any
    // name, finds the one made earlier. When it does, the path function and the runner of this
    // call are not used; those of the first call stay in force.
    auto* action = view.findChild<PictureAtSizeAction*>(QString(), Qt::FindDirectChildrenOnly);
    if (!action) action = new PictureAtSizeAction(view, askPath, runner);
    menu.addAction(action->Action);
    return *action;
}
