#include "ui/Document.h"

#include "core/FloatFault.h"
#include "picturefiles/PictureSurface.h"
#include "surfacefiles/SurfaceFile.h"
#include "ui/ErrorBox.h"
#include "ui/InputHistory.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"
#include "ui/SaveBytes.h"
#include "ui/StartArguments.h"
#include "ui/ViewWindow.h"
#include "view/Draw3D.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <string>

namespace {

// An embedded example is a Qt resource, no file to save to.
bool IsExample(const QString& path) {
    return path.startsWith(QLatin1Char(':'));
}

} // namespace

Document::Document(ViewWindow& view, InputModel& model, PassRunner& runner)
    : QObject(&view), view_(view), model_(model), runner_(runner),
      history_(new InputHistory(model, this)), plainTitle_(view.windowTitle()) {
    setObjectName(QStringLiteral("Document"));
    AskUnsaved = [this] { return AskWithMessageBox(); };
    connect(&model_, &InputModel::TextChanged, this, &Document::UpdateTitle);
    connect(&model_, &InputModel::SettingsChanged, this, &Document::UpdateTitle);
    connect(&model_, &InputModel::SceneChanged, this, &Document::UpdateTitle);
    view_.installEventFilter(this);
}

bool Document::Open(const QString& path) {
    SurfaceReadResult read;
    PictureSize pictureSize; // stays zero for a surface file
    if (IsExample(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.read(qint64(kSurfaceFileMaxBytes) + 1);
        read = ParseSurfaceFile(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                QFileInfo(path).fileName().toStdString());
    } else {
        read = ReadSurfaceOrPicture(QFile::encodeName(path).toStdString(), &pictureSize);
    }
    if (!read.texts) {
        ShowErrorBox(&view_, QString::fromStdString(read.error));
        return false;
    }
    // A surface opened is edited from its first surface on.
    model_.Select(0);
    model_.SetInputs(read.texts->inputs, InputModel::Step::Continues);
    // A file without a top bound has it completed, as leaving a bound edit does.
    if (!read.texts->Has(*FindPassInput("y2"))) runner_.CompleteTopBound();
    model_.EndStep();
    // Home goes back to the file's view.
    view_.HomeView = model_.Inputs();
    // An example is no file to save to, and neither is a picture, which
    // Save Surface would overwrite; a picture is opened again from the list
    // of recent files all the same.
    const bool picture = pictureSize.width > 0;
    SetCurrentFile(IsExample(path) || picture ? QString() : path, QFileInfo(path).fileName(),
                   model_.Inputs());
    if (picture) emit FileUsed(path);
    runner_.StartWhenIdleAfterThisEvent();
    return true;
}

bool Document::Save(const QString& path) {
    std::string error;
    const std::optional<std::string> bytes = SurfaceFileBytes(model_.Inputs(), error);
    QString reason = QString::fromStdString(error);
    if (bytes) reason = SaveBytes(path, QByteArray::fromStdString(*bytes));
    if (reason.isEmpty()) {
        SetCurrentFile(path, QFileInfo(path).fileName(), model_.Inputs());
        return true;
    }
    ShowErrorBox(&view_, QStringLiteral("Cannot save the surface to %1: %2").arg(path, reason));
    return false;
}

bool Document::SaveToCurrentFile() {
    return !currentFile_.isEmpty() && Save(currentFile_);
}

void Document::Undo() {
    if (history_->Undo()) runner_.StartWhenIdleAfterThisEvent();
}

void Document::Redo() {
    if (history_->Redo()) runner_.StartWhenIdleAfterThisEvent();
}

void Document::AdoptOpenedFile(const QString& path) {
    view_.HomeView = model_.Inputs();
    history_->Forget();
    SetCurrentFile(path, QFileInfo(path).fileName(), model_.Inputs());
}

void Document::AdoptStartRequest(const StartRequest& request) {
    if (request.surfaceFile.empty() || !request.fileInputs) return;
    PassInputs file = *request.fileInputs;
    if (request.fileCompletesTopBound) {
        // The file's own top bound, completed as opening it would: on a
        // drawing state of its own, since the window's holds the options'.
        try {
            TDraw3D scratch;
            file.Y2 = CompleteTopBound(scratch, file, view_.ClientWidth(), view_.ClientHeight());
        } catch (const FloatFault&) {
            // Bounds that give none: the file's text stands.
        }
    }
    view_.HomeView = model_.Inputs();
    history_->Forget();
    const QString path = QFile::decodeName(request.surfaceFile.c_str());
    // A picture is no surface file to save to.
    SetCurrentFile(request.fileIsPicture ? QString() : path, QFileInfo(path).fileName(), file);
}

bool Document::Modified() const {
    return !shownName_.isEmpty() && model_.Inputs() != fileInputs_;
}

bool Document::MayClose() {
    if (currentFile_.isEmpty() || !Modified()) return true;
    switch (AskUnsaved()) {
    case Unsaved::Save: return SaveToCurrentFile();
    case Unsaved::Discard: return true;
    case Unsaved::Cancel: return false;
    }
    return false;
}

bool Document::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Close && !MayClose()) {
        // The window stays, and so does the program.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Document::SetCurrentFile(const QString& path, const QString& shownName,
                              const PassInputs& fileInputs) {
    currentFile_ = path;
    shownName_ = shownName;
    fileInputs_ = fileInputs;
    if (!path.isEmpty()) emit FileUsed(path);
    UpdateTitle();
}

void Document::UpdateTitle() {
    if (shownName_.isEmpty()) {
        view_.setWindowTitle(plainTitle_);
        view_.setWindowModified(false);
        return;
    }
    view_.setWindowTitle(shownName_ + QStringLiteral("[*] - ") + plainTitle_);
    view_.setWindowModified(Modified());
}

Document::Unsaved Document::AskWithMessageBox() {
    QMessageBox box(QMessageBox::Warning, plainTitle_,
                    QStringLiteral("The surface has changes not saved to %1.")
                        .arg(QFileInfo(currentFile_).fileName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &view_);
    box.setInformativeText(QStringLiteral("Save them before closing?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return Unsaved::Save;
    case QMessageBox::Discard: return Unsaved::Discard;
    default: return Unsaved::Cancel;
    }
}
