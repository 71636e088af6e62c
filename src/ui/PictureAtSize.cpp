#include "ui/PictureAtSize.h"

#include "core/FloatFault.h"
#include "render/ImageFile.h"
#include "ui/ErrorBox.h"
#include "ui/PassRunner.h"
#include "ui/ViewMenu.h"
#include "ui/ViewWindow.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QMenu>
#include <QSpinBox>

namespace {

// A pass drawn again for a file: its error box has been shown already.
class QuietHost final : public PassHost {
  public:
    void ShowError(const std::string&) override {}
};

QSpinBox* MakeSide(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, kMaxPictureSide);
    box->setValue(value);
    return box;
}

} // namespace

std::string WritePictureAtSize(const std::optional<PassInputs>& inputs, int width, int height,
                               const std::string& path) {
    TDraw3D draw;
    draw.SetImageSize(width, height);
    draw.ClearImage(Color{255, 255, 255});
    if (inputs) {
        PassInputs sized = *inputs;
        QuietHost host;
        try {
            sized.Y2 = CompleteTopBound(draw, sized.X1, sized.X2, sized.Y1, width, height);
            RunDrawingPass(draw, sized, host);
        } catch (const FloatFault&) {
            // The picture stops where the fault stopped the pass, as on
            // screen.
        }
    }
    return WritePng(draw.Surface, path);
}

PictureSizeDialog::PictureSizeDialog(QWidget* parent, QSize current) : QDialog(parent) {
    setObjectName(QStringLiteral("PictureSizeDialog"));
    setWindowTitle(QStringLiteral("Save Picture at Size"));
    Width = MakeSide(this, "PictureWidth", current.width());
    Height = MakeSide(this, "PictureHeight", current.height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Width (pixels):"), Width);
    layout->addRow(QStringLiteral("&Height (pixels):"), Height);
    layout->addRow(buttons);
}

QSize PictureSizeDialog::Size() const {
    return {Width->value(), Height->value()};
}

PictureAtSizeAction::PictureAtSizeAction(ViewWindow& view, ViewMenu& files, PassRunner& runner)
    : QObject(&view), view_(view), files_(files), runner_(runner) {
    setObjectName(QStringLiteral("PictureAtSizeAction"));
    AskSize = [this](QSize current) -> std::optional<QSize> {
        PictureSizeDialog dialog(&view_, current);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Size();
    };
    Action = new QAction(QStringLiteral("Save Picture at Si&ze…"), this);
    Action->setObjectName(QStringLiteral("SavePictureAtSize"));
    view_.addAction(Action);
    connect(Action, &QAction::triggered, this, [this] {
        const PixelSurface& shown = view_.State().Surface;
        const std::optional<QSize> size = AskSize(QSize(shown.Width(), shown.Height()));
        if (!size) return;
        const QString path = files_.AskPath(ViewMenu::FileQuestion::SavePicture);
        if (!path.isEmpty()) Save(path, *size);
    });
}

bool PictureAtSizeAction::Save(const QString& path, QSize size) {
    const std::string error = WritePictureAtSize(runner_.DrawnInputs(), size.width(), size.height(),
                                                 QFile::encodeName(path).toStdString());
    if (error.empty()) return true;
    ShowErrorBox(&view_, QStringLiteral("Cannot save the picture to %1: %2")
                             .arg(path, QString::fromStdString(error)));
    return false;
}

PictureAtSizeAction& AddSavePictureAtSizeAction(QMenu& menu, ViewWindow& view, ViewMenu& files,
                                                PassRunner& runner) {
    auto* action = view.findChild<PictureAtSizeAction*>(QString(), Qt::FindDirectChildrenOnly);
    if (!action) action = new PictureAtSizeAction(view, files, runner);
    menu.addAction(action->Action);
    return *action;
}
