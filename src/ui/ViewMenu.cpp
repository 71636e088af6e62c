#include "ui/ViewMenu.h"

#include "core/FloatFault.h"
#include "render/ImageFile.h"
#include "render/SurfaceFile.h"
#include "render/SvgWriter.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/ErrorBox.h"
#include "ui/ExportMenu.h"
#include "ui/HelpTexts.h"
#include "ui/InputHistory.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"
#include "ui/PictureAtSize.h"
#include "ui/ViewWindow.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

// A pass drawn again for its SVG: its error box has been shown already.
class QuietHost final : public PassHost {
  public:
    void ShowError(const std::string&) override {}
};

// Draws the pass of the inputs again on a drawing state of its own, with an
// SVG writer recording every triangle and segment, into the file at path.
// Without inputs (nothing drawn yet) the SVG is the white of the empty
// picture. Returns an empty string, or why the file cannot be written.
std::string WriteSvgOfPass(const std::optional<PassInputs>& inputs, int width, int height,
                           const std::string& path) {
    SvgWriter svg;
    if (!inputs) {
        if (std::string error = svg.Begin(path, width, height, Color{255, 255, 255});
            !error.empty())
            return error;
        return svg.Finish();
    }
    TDraw3D draw;
    draw.SetImageSize(width, height);
    if (std::string error = svg.Begin(path, width, height, PassColor::Background); !error.empty())
        return error;
    draw.Recorder = &svg;
    QuietHost host;
    try {
        RunDrawingPass(draw, *inputs, host);
    } catch (const FloatFault&) {
        // The picture stops where the fault stopped the pass; so does the SVG.
    }
    draw.Recorder = nullptr;
    return svg.Finish();
}

// Writes the bytes to the file atomically: either the whole new file is
// there afterwards, or the old one (or none) is. Returns why not, or "".
QString SaveBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

// The picture as the engine's PNG writer writes it, byte for byte the file
// linpersp-render writes for the same inputs; nothing on failure, and why in
// error.
std::optional<QByteArray> PngBytes(const PixelSurface& surface, QString& error) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = scratch.errorString();
        return std::nullopt;
    }
    const QString written = scratch.filePath(QStringLiteral("picture.png"));
    if (const std::string failure = WritePng(surface, QFile::encodeName(written).toStdString());
        !failure.empty()) {
        error = QString::fromStdString(failure);
        return std::nullopt;
    }
    QFile png(written);
    if (!png.open(QIODevice::ReadOnly)) {
        error = png.errorString();
        return std::nullopt;
    }
    return png.readAll();
}

// The name an example goes by in the menu: its file name without the
// ending, the first letter capital, dashes as blanks ("klein-bottle.lps" is
// "Klein bottle").
QString ExampleTitle(const QString& resource) {
    QString title = QFileInfo(resource).completeBaseName();
    title.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!title.isEmpty()) title[0] = title[0].toUpper();
    return title;
}

} // namespace

ViewMenu::ViewMenu(ViewWindow& view, InputModel& model, PassRunner& runner, QWidget& panel)
    : QObject(&view), view_(view), model_(model), runner_(runner), panel_(panel) {
    setObjectName(QStringLiteral("ViewMenu"));
    AskPath = [this](FileQuestion question) { return AskWithDialog(question); };
    History = new InputHistory(model_, this);
    plainTitle_ = view_.windowTitle();

    auto addAction = [this](const char* name, const QString& text, const QKeySequence& keys,
                            auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        // Shortcuts work whenever either window is active, menu open or not.
        view_.addAction(action);
        panel_.addAction(action);
        return action;
    };
    OpenSurfaceAction =
        addAction("OpenSurface", QStringLiteral("&Open Surface…"), QKeySequence::Open,
                  [this] { Ask(FileQuestion::OpenSurface, &ViewMenu::OpenSurface); });
    SaveSurfaceAction = addAction("SaveSurface", QStringLiteral("Save Sur&face…"),
                                  QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] {
                                      Ask(FileQuestion::SaveSurface, &ViewMenu::SaveSurface);
                                  });
    SavePictureAction =
        addAction("SavePicture", QStringLiteral("&Save Picture…"), QKeySequence::Save,
                  [this] { Ask(FileQuestion::SavePicture, &ViewMenu::SavePicture); });
    SavePictureSvgAction =
        addAction("SavePictureSvg", QStringLiteral("Save Picture as S&VG…"), QKeySequence(),
                  [this] { Ask(FileQuestion::SavePictureSvg, &ViewMenu::SavePictureSvg); });
    CopyPictureAction = addAction("CopyPicture", QStringLiteral("&Copy Picture"),
                                  QKeySequence::Copy, [this] { CopyPicture(); });
    ShowControlPanelAction = addAction("ShowControlPanel", QStringLiteral("Show Control &Panel"),
                                       QKeySequence(), [this] { ShowControlPanel(); });
    SaveSurfaceToFileAction = addAction("SaveSurfaceToFile", QStringLiteral("Save Sur&face"),
                                        QKeySequence(), [this] { SaveSurfaceToFile(); });
    SaveSurfaceAsAction =
        addAction("SaveSurfaceAs", QStringLiteral("Save Surface &As…"), QKeySequence(),
                  [this] { Ask(FileQuestion::SaveSurface, &ViewMenu::SaveSurface); });
    QuitAction = addAction("Quit", QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")),
                           [this] { view_.close(); });
    UndoAction = addAction("Undo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")),
                           [this] { Undo(); });
    RedoAction = addAction("Redo", QStringLiteral("&Redo"),
                           QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [this] { Redo(); });
    ManualAction = addAction("Manual", QStringLiteral("&Manual"), QKeySequence::HelpContents,
                             [this] { ShowManual(&view_); });
    AboutAction = addAction("About", QStringLiteral("&About linpersp"), QKeySequence(),
                            [this] { ShowAbout(&view_); });

    Menu = new QMenu(&view_);
    Menu->setObjectName(QStringLiteral("ViewContextMenu"));
    Menu->addAction(OpenSurfaceAction);
    Menu->addAction(SaveSurfaceAction);
    ExamplesMenu = Menu->addMenu(QStringLiteral("&Examples"));
    ExamplesMenu->setObjectName(QStringLiteral("ExamplesMenu"));
    AddExamples(*ExamplesMenu);
    Menu->addSeparator();
    Menu->addAction(SavePictureAction);
    AddSavePictureAtSizeAction(*Menu, view_, *this, runner_);
    Menu->addAction(SavePictureSvgAction);
    Menu->addAction(CopyPictureAction);
    Menu->addSeparator();
    AddDrawingSettingsActions(*Menu, view_, model_, runner_);
    Menu->addSeparator();
    AddConstantsAndExportActions(*Menu, view_, model_, runner_);
    Menu->addSeparator();
    Menu->addAction(ShowControlPanelAction);
    view_.SetContextMenu(Menu);

    BuildMenuBar();

    connect(&view_, &ViewWindow::FileDropped, this, &ViewMenu::OpenSurface);
    connect(&model_, &InputModel::TextChanged, this, &ViewMenu::UpdateTitle);
    connect(&model_, &InputModel::SettingsChanged, this, &ViewMenu::UpdateTitle);
    connect(History, &InputHistory::Changed, this, &ViewMenu::UpdateUndoActions);
    UpdateUndoActions();
}

void ViewMenu::BuildMenuBar() {
    QMenuBar& bar = *view_.Bar;
    FileMenu = bar.addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileMenu->addAction(OpenSurfaceAction);
    RecentMenu = FileMenu->addMenu(QStringLiteral("Open &Recent"));
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    FillRecentMenu();
    BarExamplesMenu = FileMenu->addMenu(QStringLiteral("&Examples"));
    BarExamplesMenu->setObjectName(QStringLiteral("BarExamplesMenu"));
    AddExamples(*BarExamplesMenu);
    FileMenu->addSeparator();
    FileMenu->addAction(SaveSurfaceToFileAction);
    FileMenu->addAction(SaveSurfaceAsAction);
    FileMenu->addAction(SavePictureAction);
    AddSavePictureAtSizeAction(*FileMenu, view_, *this, runner_);
    FileMenu->addAction(SavePictureSvgAction);
    ExportMenu = FileMenu->addMenu(QStringLiteral("&Export"));
    ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
    FillExportMenu(*ExportMenu);
    ExportMenu->menuAction()->setEnabled(!ExportMenu->isEmpty());
    FileMenu->addSeparator();
    FileMenu->addAction(QuitAction);

    EditMenu = bar.addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addAction(UndoAction);
    EditMenu->addAction(RedoAction);
    EditMenu->addSeparator();
    EditMenu->addAction(CopyPictureAction);

    SettingsMenu = bar.addMenu(QStringLiteral("&View"));
    SettingsMenu->setObjectName(QStringLiteral("SettingsMenu"));
    FillViewMenu(*SettingsMenu);

    HelpMenu = bar.addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    HelpMenu->addAction(ManualAction);
    HelpMenu->addAction(AboutAction);

    // The entries that the settings and exports add work by their shortcuts
    // in both windows too, as the others do.
    for (const QMenu* menu : {FileMenu, ExportMenu, SettingsMenu})
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu()) {
                view_.addAction(action);
                panel_.addAction(action);
            }

    view_.FitMenuBar();
}

void ViewMenu::FillViewMenu(QMenu& menu) {
    AddDrawingSettingsActions(menu, view_, model_, runner_);
    menu.addSeparator();
    menu.addAction(ConstantsAndExportsOf(view_, model_, runner_).ConstantsAction);
    menu.addAction(ShowControlPanelAction);
}

void ViewMenu::FillExportMenu(QMenu& menu) {
    const ConstantsAndExports& exports = ConstantsAndExportsOf(view_, model_, runner_);
    menu.addAction(exports.ExportMeshAction);
    menu.addAction(exports.ExportAnimationAction);
}

void ViewMenu::AddExamples(QMenu& menu) {
    for (const QString& example : ExampleFiles()) {
        QAction* action = menu.addAction(ExampleTitle(example));
        action->setObjectName(QStringLiteral("Example:") + QFileInfo(example).fileName());
        connect(action, &QAction::triggered, this, [this, example] { OpenSurface(example); });
    }
    menu.setEnabled(!menu.isEmpty());
}

void ViewMenu::FillRecentMenu() {
    RecentMenu->clear();
    for (const QString& path : recent_.Files()) {
        QAction* action = RecentMenu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] {
            // A file gone since is dropped from the list.
            if (!QFileInfo::exists(path)) {
                recent_.Remove(path);
                FillRecentMenu();
            }
            OpenSurface(path);
        });
    }
    RecentMenu->setEnabled(!RecentMenu->isEmpty());
}

void ViewMenu::SetCurrentFile(const QString& path, const QString& shownName) {
    currentFile_ = path;
    shownName_ = shownName;
    fileInputs_ = model_.Inputs();
    if (!path.isEmpty()) {
        recent_.Add(path);
        FillRecentMenu();
    }
    UpdateTitle();
}

void ViewMenu::UpdateTitle() {
    if (shownName_.isEmpty()) {
        view_.setWindowTitle(plainTitle_);
        view_.setWindowModified(false);
        return;
    }
    view_.setWindowTitle(shownName_ + QStringLiteral("[*] - ") + plainTitle_);
    view_.setWindowModified(model_.Inputs() != fileInputs_);
}

void ViewMenu::UpdateUndoActions() {
    UndoAction->setEnabled(History->CanUndo());
    RedoAction->setEnabled(History->CanRedo());
}

void ViewMenu::Undo() {
    if (History->Undo()) runner_.StartWhenIdle();
}

void ViewMenu::Redo() {
    if (History->Redo()) runner_.StartWhenIdle();
}

void ViewMenu::AdoptOpenedFile(const QString& path) {
    view_.HomeView = model_.Inputs();
    History->Forget();
    SetCurrentFile(path, QFileInfo(path).fileName());
}

void ViewMenu::SaveSurfaceToFile() {
    if (currentFile_.isEmpty())
        Ask(FileQuestion::SaveSurface, &ViewMenu::SaveSurface);
    else
        SaveSurface(currentFile_);
}

QStringList ViewMenu::ExampleFiles() {
    QStringList files;
    const QDir folder(QStringLiteral(":/examples"));
    for (const QString& name : folder.entryList({QStringLiteral("*.lps")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

void ViewMenu::Ask(FileQuestion question, bool (ViewMenu::*work)(const QString&)) {
    const QString path = AskPath(question);
    if (path.isEmpty()) return;
    recent_.SetLastFolder(QFileInfo(path).absolutePath());
    (this->*work)(path);
}

QString ViewMenu::AskWithDialog(FileQuestion question) {
    struct Dialog {
        const char* title;
        const char* filter;
        const char* ending; // added to a name without one; null when opening
        const char* name;   // proposed file name
    };
    static const Dialog kDialogs[] = {
        {"Open Surface", "Surface files (*.lps);;All files (*)", nullptr, nullptr},
        {"Save Surface", "Surface files (*.lps)", "lps", "surface.lps"},
        {"Save Picture", "PNG images (*.png)", "png", "surface.png"},
        {"Save Picture as SVG", "SVG images (*.svg)", "svg", "surface.svg"},
    };
    const Dialog& d = kDialogs[static_cast<int>(question)];
    QFileDialog dialog(&view_, QString::fromUtf8(d.title), recent_.LastFolder());
    dialog.setNameFilter(QString::fromUtf8(d.filter));
    if (d.ending) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromLatin1(d.ending));
        dialog.selectFile(QString::fromLatin1(d.name));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool ViewMenu::OpenSurface(const QString& path) {
    SurfaceReadResult read;
    if (path.startsWith(QLatin1Char(':'))) {
        // An embedded example.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = file.read(qint64(kSurfaceFileMaxBytes) + 1);
        read = ParseSurfaceFile(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                QFileInfo(path).fileName().toStdString());
    } else {
        read = ReadSurfaceFile(QFile::encodeName(path).toStdString());
    }
    if (!read.texts) {
        ShowErrorBox(&view_, QString::fromStdString(read.error));
        return false;
    }
    model_.SetInputs(read.texts->inputs);
    // A file without a top bound has it completed, as leaving a bound edit does.
    if (!read.texts->Has(*FindPassInput("y2"))) runner_.CompleteTopBound();
    model_.EndStep();
    // Home goes back to the file's view; an example is no file to save to.
    view_.HomeView = model_.Inputs();
    const bool example = path.startsWith(QLatin1Char(':'));
    SetCurrentFile(example ? QString() : path, QFileInfo(path).fileName());
    runner_.StartWhenIdle();
    return true;
}

bool ViewMenu::SaveSurface(const QString& path) {
    std::string error;
    const std::optional<std::string> bytes = SurfaceFileBytes(model_.Inputs(), error);
    QString reason = QString::fromStdString(error);
    if (bytes) reason = SaveBytes(path, QByteArray::fromStdString(*bytes));
    if (reason.isEmpty()) {
        SetCurrentFile(path, QFileInfo(path).fileName());
        return true;
    }
    ShowErrorBox(&view_, QStringLiteral("Cannot save the surface to %1: %2").arg(path, reason));
    return false;
}

bool ViewMenu::SavePicture(const QString& path) {
    QString error;
    if (const std::optional<QByteArray> png = PngBytes(view_.State().Surface, error))
        error = SaveBytes(path, *png);
    if (error.isEmpty()) return true;
    ShowErrorBox(&view_, QStringLiteral("Cannot save the picture to %1: %2").arg(path, error));
    return false;
}

bool ViewMenu::SavePictureSvg(const QString& path) {
    QString error;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = scratch.errorString();
    } else {
        const QString drawn = scratch.filePath(QStringLiteral("picture.svg"));
        const PixelSurface& surface = view_.State().Surface;
        error = QString::fromStdString(WriteSvgOfPass(runner_.DrawnInputs(), surface.Width(),
                                                      surface.Height(), drawn.toStdString()));
        if (error.isEmpty()) {
            QFile svg(drawn);
            if (!svg.open(QIODevice::ReadOnly))
                error = svg.errorString();
            else
                error = SaveBytes(path, svg.readAll());
        }
    }
    if (error.isEmpty()) return true;
    ShowErrorBox(&view_, QStringLiteral("Cannot save the picture to %1: %2").arg(path, error));
    return false;
}

void ViewMenu::CopyPicture() {
    auto* data = new QMimeData;
    // A copy of its own: the clipboard keeps the picture as it is now.
    data->setImageData(WrapSurface(view_.State().Surface).convertToFormat(QImage::Format_RGB32));
    // Asked for as PNG, the file Save Picture writes.
    QString error;
    if (const std::optional<QByteArray> png = PngBytes(view_.State().Surface, error))
        data->setData(QStringLiteral("image/png"), *png);
    QGuiApplication::clipboard()->setMimeData(data);
}

void ViewMenu::ShowControlPanel() {
    // A closed panel is only hidden, and keeps its place for when it is shown.
    panel_.show();
    panel_.raise();
    panel_.activateWindow();
}
