/*
 * Builds the view window's context menu and menu bar from one shared set of actions and carries
 * out what they ask for. An action that needs a file goes through Ask, which gets a path from
 * AskPath, remembers its folder and hands the path to the work. Pictures are first written to a
 * scratch folder and their bytes then go to SaveBytes; the vector formats draw the pass again off
 * screen in a job, while PNG takes the pixels on screen. Signals of the document and its history
 * come back to refill the recent files and to enable Undo and Redo. The actions must exist before
 * the menus are filled.
 */
#include "ui/ViewMenu.h"

#include "picturefiles/CairoPictureWriter.h"
#include "picturefiles/ImageFile.h"
#include "picturefiles/PictureSurface.h"
#include "picturefiles/SvgWriter.h"
#include "reports/PictureDescription.h"
#include "ui/Document.h"
#include "ui/DrawingSettingsMenu.h"
#include "ui/ErrorBox.h"
#include "ui/ExportJob.h"
#include "ui/ExportMenu.h"
#include "ui/HelpTexts.h"
#include "ui/InputHistory.h"
#include "ui/PassRunner.h"
#include "ui/PictureAtSize.h"
#include "ui/SaveBytes.h"
#include "ui/SurfacesPanel.h"
#include "ui/ViewWindow.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/OffscreenDrawing.h"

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
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The vector file formats of Save Picture as.
enum class VectorFile { Svg, Pdf, Eps };

// Writes the drawing into the file at path in the format, with the labels.
std::string WriteVectorFile(VectorFile format, const std::string& path,
                            const VectorDrawing& drawing, const SvgLabels& labels = {}) {
    // Both kinds of writer are driven alike: Begin first, and a text returned by it ends the work
    // before Finish is reached. An empty text means success throughout.
    if (format == VectorFile::Svg) {
        SvgWriter svg;
        if (std::string error =
                svg.Begin(path, drawing.width, drawing.height, drawing.background, labels);
            !error.empty())
            return error;
        return svg.Finish(drawing);
    }
    CairoPictureWriter writer(format == VectorFile::Pdf ? VectorFormat::Pdf : VectorFormat::Eps);
    if (std::string error =
            writer.Begin(path, drawing.width, drawing.height, drawing.background, labels);
        !error.empty())
        return error;
    return writer.Finish(drawing);
}

// Draws the pass of the inputs again on a drawing state of its own, with a
// recorder keeping every triangle and segment, into the file at path.
// Without inputs (nothing drawn yet) the file is the white of the empty
// picture. Returns an empty string, or why the file cannot be written; a
// drawing stopped by the control leaves no file and returns "".
std::string WriteVectorOfPass(VectorFile format, const std::optional<PassInputs>& inputs, int width,
                              int height, const std::string& path, JobControl& control) {
    VectorRecorder recorder;
    // Returning here also keeps the uses of *inputs further down valid.
    if (!inputs)
        return WriteVectorFile(format, path,
                               BuildVectorDrawing({}, width, height, Color{255, 255, 255}));
    OffscreenRequest request;
    request.inputs = inputs;
    request.width = width;
    request.height = height;
    // The request holds a pointer, so the recorder has to live until RecordedDrawing has read it.
    request.recorder = &recorder;
    // The pass's error box has been shown on screen already; the file stops
    // where the error or the fault stopped the pass, as the picture does.
    const OffscreenResult drawn = DrawOffscreen(request, control);
    // The empty text is the same as for success, so the caller has to ask the job whether it was
    // cancelled before it looks for the file.
    if (drawn.outcome == JobOutcome::Cancelled) return {};
    // Running out of memory, or an error that did not come from the pass's own Error outcome,
    // gives the message and no file. When the pass itself ended in Error, the code goes on and
    // writes what was recorded up to that point.
    if (drawn.outcome == JobOutcome::OutOfMemory ||
        (drawn.outcome == JobOutcome::Error && drawn.pass.outcome != PassOutcome::Error))
        return drawn.message;
    const VectorDrawing drawing = RecordedDrawing(recorder, width, height, PassColor::Background);
    // The drawing has been made from the records, so they are let go before the file is written
    // instead of being held beside it.
    recorder.Clear();
    const SvgLabels labels{PictureTitle(*inputs), PictureDescription(*inputs),
                           PictureSurfaceText(*inputs)};
    return WriteVectorFile(format, path, drawing, labels);
}

// The picture as the engine's PNG writer writes it, byte for byte the file
// linpersp-render writes for the same inputs, carrying the inputs drawn
// (none before the first drawing); nothing on failure, and why in error.
std::optional<QByteArray> PngBytes(const PixelSurface& surface,
                                   const std::optional<PassInputs>& inputs, QString& error) {
    // The folder and what is in it are deleted when scratch goes out of scope, so the file has to
    // be read into memory before the return. The QFile below is declared later and is therefore
    // closed first.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = scratch.errorString();
        return std::nullopt;
    }
    const QString written = scratch.filePath(QStringLiteral("picture.png"));
    const std::string surfaceText = inputs ? PictureSurfaceText(*inputs) : std::string();
    // encodeName gives the name in the bytes Qt itself uses for files on this system, so the
    // writer and the QFile below mean the same file.
    if (const std::string failure =
            WritePng(surface, QFile::encodeName(written).toStdString(), surfaceText);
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
    // completeBaseName cuts off the last ending alone: "a.b.lps" gives "a.b".
    QString title = QFileInfo(resource).completeBaseName();
    title.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!title.isEmpty()) title[0] = title[0].toUpper();
    return title;
}

} // namespace

// Works in a fixed order: the actions first, then the context menu and the bar that share them,
// then the accessible names of the finished menus, and last the connections that keep the recent
// files and Undo and Redo up to date.
ViewMenu::ViewMenu(ViewWindow& view, InputModel& model, PassRunner& runner, QWidget& panel,
                   Document& document)
    : QObject(&view), view_(view), model_(model), runner_(runner), panel_(panel),
      document_(document) {
    setObjectName(QStringLiteral("ViewMenu"));
    // The menus call AskPath through the member when an entry is chosen, so a function assigned
    // later also serves the menus already built.
    AskPath = [this](FileQuestion question) { return AskWithDialog(question); };

    // Makes an action owned by this object but puts it in no window or menu yet. An empty key list
    // leaves it without a shortcut; of several keys the first is the one a menu shows.
    auto makeAction = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                             auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    auto addAction = [this, makeAction](const char* name, const QString& text,
                                        const QList<QKeySequence>& keys, auto slot) {
        QAction* action = makeAction(name, text, keys, slot);
        // Shortcuts work whenever either window is active, menu open or not.
        view_.addAction(action);
        panel_.addAction(action);
        return action;
    };
    auto keys = [](const char* text) { return QKeySequence(QString::fromLatin1(text)); };
    // Shared by SaveSurfaceAsAction and SaveSurfaceAction, so that both ask the same question
    // whichever menu they are chosen from.
    const auto saveSurfaceAs = [this] {
        Ask(FileQuestion::SaveSurface,
            [this](const QString& path) { return document_.Save(path); });
    };
    OpenSurfaceAction =
        addAction("OpenSurface", QStringLiteral("&Open Surface…"), {keys("Ctrl+O")}, [this] {
            Ask(FileQuestion::OpenSurface,
                [this](const QString& path) { return document_.Open(path); });
        });
    // Ctrl+S saves the surface, the document, as it does in most programs;
    // the picture takes Ctrl+Shift+P rather than a Ctrl+Alt key, which
    // AltGr gives on many keyboards while typing into the control panel.
    SaveSurfaceToFileAction = addAction("SaveSurfaceToFile", QStringLiteral("Save Sur&face"),
                                        {keys("Ctrl+S")}, [this] { SaveSurfaceToFile(); });
    SaveSurfaceAsAction = addAction("SaveSurfaceAs", QStringLiteral("Save Surface &As…"),
                                    {keys("Ctrl+Shift+S")}, saveSurfaceAs);
    // Not given to the windows: two actions of one key there would leave
    // the key doing nothing; Save Surface As answers it.
    SaveSurfaceAction = makeAction("SaveSurface", QStringLiteral("Save Sur&face…"),
                                   {keys("Ctrl+Shift+S")}, saveSurfaceAs);
    SavePictureAction =
        addAction("SavePicture", QStringLiteral("&Save Picture…"), {keys("Ctrl+Shift+P")}, [this] {
            Ask(FileQuestion::SavePicture,
                [this](const QString& path) { return SavePicture(path); });
        });
    SavePictureSvgAction =
        addAction("SavePictureSvg", QStringLiteral("Save Picture as S&VG…"), {}, [this] {
            RunHandler(&view_, [this] {
                Ask(FileQuestion::SavePictureSvg,
                    [this](const QString& path) { return SavePictureSvg(path); });
            });
        });
    // The context menu below takes the SVG action; this one and the EPS action are put into the
    // File menu by BuildMenuBar.
    SavePicturePdfAction =
        addAction("SavePicturePdf", QStringLiteral("Save Picture as P&DF…"), {}, [this] {
            RunHandler(&view_, [this] {
                Ask(FileQuestion::SavePicturePdf,
                    [this](const QString& path) { return SavePicturePdf(path); });
            });
        });
    SavePictureEpsAction =
        addAction("SavePictureEps", QStringLiteral("Save Picture as E&PS…"), {}, [this] {
            RunHandler(&view_, [this] {
                Ask(FileQuestion::SavePictureEps,
                    [this](const QString& path) { return SavePictureEps(path); });
            });
        });
    CopyPictureAction = addAction("CopyPicture", QStringLiteral("&Copy Picture"), {keys("Ctrl+C")},
                                  [this] { CopyPicture(); });
    ShowControlPanelAction = addAction("ShowControlPanel", QStringLiteral("Show Control &Panel"),
                                       {}, [this] { ShowControlPanel(); });
    SurfacesAction =
        addAction("Surfaces", QStringLiteral("&Surfaces…"), {}, [this] { ShowSurfaces(); });
    // Goes through close(), so the window's close event runs first and can still refuse.
    QuitAction =
        addAction("Quit", QStringLiteral("&Quit"), {keys("Ctrl+Q")}, [this] { view_.close(); });
    UndoAction =
        addAction("Undo", QStringLiteral("&Undo"), {keys("Ctrl+Z")}, [this] { document_.Undo(); });
    // Two keys for one action: the menu shows Ctrl+Shift+Z, and Ctrl+Y works as well.
    RedoAction = addAction("Redo", QStringLiteral("&Redo"), {keys("Ctrl+Shift+Z"), keys("Ctrl+Y")},
                           [this] { document_.Redo(); });
    ManualAction = addAction("Manual", QStringLiteral("&Manual"), {keys("F1")},
                             [this] { ShowManual(&view_); });
    AboutAction =
        addAction("About", QStringLiteral("&About linpersp"), {}, [this] { ShowAbout(&view_); });

    Menu = new QMenu(&view_);
    Menu->setObjectName(QStringLiteral("ViewContextMenu"));
    Menu->setAccessibleName(QStringLiteral("Picture menu"));
    Menu->addAction(OpenSurfaceAction);
    // This entry asks for a path each time, unlike Save Surface in the File menu, which writes to
    // the current file when there is one.
    Menu->addAction(SaveSurfaceAction);
    ExamplesMenu = Menu->addMenu(QStringLiteral("&Examples"));
    ExamplesMenu->setObjectName(QStringLiteral("ExamplesMenu"));
    AddExamples(*ExamplesMenu);
    Menu->addSeparator();
    Menu->addAction(SavePictureAction);
    AddSavePictureAtSizeAction(
        *Menu, view_, [this] { return AskPath(FileQuestion::SavePicture); }, runner_);
    Menu->addAction(SavePictureSvgAction);
    Menu->addAction(CopyPictureAction);
    Menu->addSeparator();
    AddDrawingSettingsActions(*Menu, view_, model_, runner_);
    Menu->addSeparator();
    AddConstantsAndExportActions(*Menu, view_, model_, runner_);
    Menu->addSeparator();
    Menu->addAction(ShowControlPanelAction);
    view_.SetContextMenu(Menu);

    // Has to come after the actions it uses and before the loop below, which names the bar's menus
    // too.
    BuildMenuBar();
    // A screen reader names a menu by a name Qt does not take from its
    // title; the bar's own menu of the menus that do not fit it has none.
    for (QMenu* menu : view_.findChildren<QMenu*>()) {
        // The mark of the access key is no part of a spoken name: "Open &Recent" becomes "Open
        // Recent". A name given earlier, such as "Picture menu", is kept.
        const QString title = menu->title().remove(QLatin1Char('&'));
        if (menu->accessibleName().isEmpty())
            menu->setAccessibleName(title.isEmpty() ? QStringLiteral("More menus") : title);
    }

    connect(&view_, &ViewWindow::FileDropped, &document_, &Document::Open);
    connect(&document_, &Document::FileUsed, this, &ViewMenu::AddRecent);
    connect(&document_.History(), &InputHistory::Changed, this, &ViewMenu::UpdateUndoActions);
    // The signal tells of later changes alone, so the state at the start is set by hand.
    UpdateUndoActions();
}

// Fills the bar with the same action objects the windows hold, so a change to an action, such as
// UpdateUndoActions disabling Undo, shows in the menu and in its shortcut at once.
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
    // AddExamples makes new actions for the menu it is given, so this menu and the one in the
    // context menu do not share their entries.
    AddExamples(*BarExamplesMenu);
    FileMenu->addSeparator();
    FileMenu->addAction(SaveSurfaceToFileAction);
    FileMenu->addAction(SaveSurfaceAsAction);
    FileMenu->addAction(SavePictureAction);
    AddSavePictureAtSizeAction(
        *FileMenu, view_, [this] { return AskPath(FileQuestion::SavePicture); }, runner_);
    FileMenu->addAction(SavePictureSvgAction);
    FileMenu->addAction(SavePicturePdfAction);
    FileMenu->addAction(SavePictureEpsAction);
    ExportMenu = FileMenu->addMenu(QStringLiteral("&Export"));
    ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
    FillExportMenu(*ExportMenu);
    // isEmpty looks at visible entries, so the Export entry is also greyed when its actions are
    // there but hidden. This is settled once, while the bar is built.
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
                // A widget holds an action at most once, so those that the constructor gave to the
                // windows already are not doubled. The Edit and Help menus are left out of the
                // loop because their entries all came that way; entries that open a submenu have
                // nothing to trigger.
                view_.addAction(action);
                panel_.addAction(action);
            }

    view_.FitMenuBar();
}

void ViewMenu::FillViewMenu(QMenu& menu) {
    AddDrawingSettingsActions(menu, view_, model_, runner_);
    menu.addSeparator();
    menu.addAction(ConstantsAndExportsOf(view_, model_, runner_).ConstantsAction);
    menu.addAction(SurfacesAction);
    menu.addAction(ShowControlPanelAction);
}

void ViewMenu::FillExportMenu(QMenu& menu) {
    // Adding an existing action to a menu does not hand it over: the menu borrows these, and they
    // must outlive their use in it.
    const ConstantsAndExports& exports = ConstantsAndExportsOf(view_, model_, runner_);
    menu.addAction(exports.ExportMeshAction);
    menu.addAction(exports.ExportAnimationAction);
}

// Used for both Examples menus. The entries are made once, which is enough because the examples
// are part of the program and do not change while it runs.
void ViewMenu::AddExamples(QMenu& menu) {
    for (const QString& example : ExampleFiles()) {
        QAction* action = menu.addAction(ExampleTitle(example));
        action->setObjectName(QStringLiteral("Example:") + QFileInfo(example).fileName());
        // The path is captured by value, since the list it comes from is gone by the time the
        // entry is chosen.
        connect(action, &QAction::triggered, this, [this, example] { document_.Open(example); });
    }
    // Disabling the menu also greys its entry in the parent menu, so an empty list cannot be
    // opened.
    menu.setEnabled(!menu.isEmpty());
}

void ViewMenu::FillRecentMenu() {
    // The menu is rebuilt whole from the stored list, which keeps the entries and their order the
    // same as in recent_.
    RecentMenu->clear();
    for (const QString& path : recent_.Files()) {
        QAction* action = RecentMenu->addAction(QFileInfo(path).fileName());
        // Two files of one name in different folders give entries with the same text; the full
        // path is kept here and in the data to tell them apart.
        action->setToolTip(path);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] {
            // A file gone since is dropped from the list.
            if (!QFileInfo::exists(path)) {
                recent_.Remove(path);
                FillRecentMenu();
            }
            // Reached for a missing file as well: the menu merely corrects its list, and dealing
            // with the failure is left to the document.
            document_.Open(path);
        });
    }
    RecentMenu->setEnabled(!RecentMenu->isEmpty());
}

void ViewMenu::AddRecent(const QString& path) {
    recent_.Add(path);
    FillRecentMenu();
}

// A disabled action does not answer its shortcut either, so Ctrl+Z does nothing while there is no
// step to undo.
void ViewMenu::UpdateUndoActions() {
    UndoAction->setEnabled(document_.History().CanUndo());
    RedoAction->setEnabled(document_.History().CanRedo());
}

// A surface that has no file yet takes the way of Save Surface As, with its question; otherwise it
// is written without asking.
void ViewMenu::SaveSurfaceToFile() {
    if (document_.CurrentFile().isEmpty())
        SaveSurfaceAsAction->trigger();
    else
        document_.SaveToCurrentFile();
}

// Reads the folder from the resources built into the program, sorted by name. The results are full
// resource paths such as ":/examples/klein-bottle.lps", which go to Document::Open like the path
// of any file; no matching files give an empty list.
QStringList ViewMenu::ExampleFiles() {
    QStringList files;
    const QDir folder(QStringLiteral(":/examples"));
    for (const QString& name : folder.entryList({QStringLiteral("*.lps")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

// An empty path means that the question was cancelled, and work is not called. The folder is
// remembered before the work runs, so it is kept even if that fails. The result of work is not
// used here: the picture savers show their own error box before they return false.
void ViewMenu::Ask(FileQuestion question, const std::function<bool(const QString&)>& work) {
    const QString path = AskPath(question);
    if (path.isEmpty()) return;
    recent_.SetLastFolder(QFileInfo(path).absolutePath());
    work(path);
}

// The default behind AskPath. It waits in a modal dialog and returns the chosen path, or an empty
// string when cancelled, which is what Ask tests for.
QString ViewMenu::AskWithDialog(FileQuestion question) {
    struct Dialog {
        const char* title;
        const char* filter;
        const char* ending; // added to a name without one; null when opening
        const char* name;   // proposed file name
    };
    // The rows are picked by the value of the FileQuestion, so they must stand in the order of
    // that enum, and a new question needs its row at the matching place.
    static const Dialog kDialogs[] = {
        {"Open Surface",
         "Surface files and pictures (*.lps *.png *.svg *.pdf);;"
         "Surface files (*.lps);;All files (*)",
         nullptr, nullptr},
        {"Save Surface", "Surface files (*.lps)", "lps", "surface.lps"},
        {"Save Picture", "PNG images (*.png)", "png", "surface.png"},
        {"Save Picture as SVG", "SVG images (*.svg)", "svg", "surface.svg"},
        {"Save Picture as PDF", "PDF documents (*.pdf)", "pdf", "surface.pdf"},
        {"Save Picture as EPS", "EPS images (*.eps)", "eps", "surface.eps"},
    };
    const Dialog& d = kDialogs[static_cast<int>(question)];
    QFileDialog dialog(&view_, QString::fromUtf8(d.title), recent_.LastFolder());
    dialog.setNameFilter(QString::fromUtf8(d.filter));
    // A null ending marks the question that opens a file; its row has no proposed name either, so
    // both are used in this branch alone.
    if (d.ending) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Typing "torus" for a PNG gives "torus.png"; a name typed with an ending of its own keeps
        // it.
        dialog.setDefaultSuffix(QString::fromLatin1(d.ending));
        dialog.selectFile(QString::fromLatin1(d.name));
    } else {
        // One existing file can be chosen, so taking the first of the selected files below is
        // enough.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Saves the pixels now on screen without drawing again. Making the PNG and writing it both report
// into the same error text, and its being empty at the end is the sign of success.
bool ViewMenu::SavePicture(const QString& path) {
    QString error;
    if (const std::optional<QByteArray> png =
            PngBytes(view_.State().Surface, runner_.DrawnInputs(), error))
        error = SaveBytes(path, *png);
    if (error.isEmpty()) return true;
    // Both texts go into one arg call: a "%2" that happens to be in the path stays as it is, while
    // chained calls would put the error there.
    ShowErrorBox(&view_, QStringLiteral("Cannot save the picture to %1: %2").arg(path, error));
    return false;
}

bool ViewMenu::SavePictureSvg(const QString& path) {
    return SaveVectorPicture(path, FileQuestion::SavePictureSvg);
}

bool ViewMenu::SavePicturePdf(const QString& path) {
    return SaveVectorPicture(path, FileQuestion::SavePicturePdf);
}

bool ViewMenu::SavePictureEps(const QString& path) {
    return SaveVectorPicture(path, FileQuestion::SavePictureEps);
}

// Draws into a scratch file on the job's thread and copies the result to path afterwards. Returns
// true once the file is saved; a cancelled job returns false without an error box, a failure
// returns false after showing one.
bool ViewMenu::SaveVectorPicture(const QString& path, FileQuestion question) {
    // Any question other than PDF or EPS is taken as SVG.
    const VectorFile format = question == FileQuestion::SavePicturePdf   ? VectorFile::Pdf
                              : question == FileQuestion::SavePictureEps ? VectorFile::Eps
                                                                         : VectorFile::Svg;
    const QString title = format == VectorFile::Pdf   ? QStringLiteral("Save Picture as PDF")
                          : format == VectorFile::Eps ? QStringLiteral("Save Picture as EPS")
                                                      : QStringLiteral("Save Picture as SVG");
    QString error;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = scratch.errorString();
    } else {
        // The name needs no ending, since the format is passed to the writer separately.
        const QString drawn = scratch.filePath(QStringLiteral("picture"));
        // The size alone is taken from the surface on screen; its pixels are not read, because the
        // pass is drawn again as shapes.
        const PixelSurface& surface = view_.State().Surface;
        // The job reads copies of its own, on its own thread.
        const std::optional<PassInputs> inputs = runner_.DrawnInputs();
        const int width = surface.Width();
        const int height = surface.Height();
        std::string written;
        bool cancelled = false;
        // The work refers to locals of this function, so they must stay alive until it has ended;
        // written is set on the job's thread and read here after RunExportJob has returned.
        const JobEnd end = RunExportJob(
            view_, title, QStringLiteral("Drawing the picture…"),
            [&](JobControl& control) {
                written =
                    WriteVectorOfPass(format, inputs, width, height, drawn.toStdString(), control);
            },
            cancelled);
        // Tested before the error, because a cancelled drawing also gives an empty text and would
        // otherwise be taken for a finished file that is not there.
        if (cancelled) return false;
        // A job that finished can still carry the writer's error in written; one that ended
        // otherwise explains itself in its message.
        error = QString::fromStdString(end.outcome == JobOutcome::Finished ? written : end.message);
        if (error.isEmpty()) {
            // path is first touched here, with the drawing complete, so a drawing that fails or is
            // cancelled leaves a file already there as it was.
            QFile file(drawn);
            if (!file.open(QIODevice::ReadOnly))
                error = file.errorString();
            else
                error = SaveBytes(path, file.readAll());
        }
    }
    if (error.isEmpty()) return true;
    ShowErrorBox(&view_, QStringLiteral("Cannot save the picture to %1: %2").arg(path, error));
    return false;
}

// Offers the picture in two forms, as an image and as PNG bytes, and the program that pastes takes
// the one it prefers.
void ViewMenu::CopyPicture() {
    auto* data = new QMimeData;
    // A copy of its own: the clipboard keeps the picture as it is now.
    data->setImageData(WrapSurface(view_.State().Surface).convertToFormat(QImage::Format_RGB32));
    // Asked for as PNG, the file Save Picture writes.
    QString error;
    // If the PNG cannot be made, the image alone is offered and no box is shown.
    if (const std::optional<QByteArray> png =
            PngBytes(view_.State().Surface, runner_.DrawnInputs(), error))
        data->setData(QStringLiteral("image/png"), *png);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The panel is made at the first call and kept. Its place is worked out that one time, so later
// calls leave it where the user has moved it.
void ViewMenu::ShowSurfaces() {
    if (!surfaces_) {
        surfaces_ = new SurfacesPanel(model_, runner_, &view_);
        // The first time, right of the view window, where it hides neither
        // the picture nor the control panel; kept whole on the screen.
        surfaces_->adjustSize();
        const QRect view = view_.frameGeometry();
        // The panel has not been shown, so its own frame is not known yet; that of the view window
        // stands in. If the view is 800 by 600 inside and 816 by 639 with its frame, a panel of
        // 300 by 400 is reckoned as 316 by 439.
        const QSize frame = surfaces_->size() + (view.size() - view_.size());
        // QRect::right() is the last column inside, so the 1 leads to the first one outside: a
        // frame at 100 that is 816 wide has its right at 915, and the gap is counted from 916.
        QPoint place(view.right() + 1 + kSurfacesGap, view.top());
        if (const QScreen* screen = view_.screen()) {
            const QRect room = screen->availableGeometry();
            // On a screen with columns 0 to 1919, a frame 316 wide starts at 1604 at the latest.
            // The lower limit is applied last, so a panel wider than the screen begins at its left
            // edge and loses its right side; the same goes for the top in the next line.
            place.setX(std::max(room.x(), std::min(place.x(), room.right() + 1 - frame.width())));
            place.setY(std::max(room.y(), std::min(place.y(), room.bottom() + 1 - frame.height())));
        }
        surfaces_->move(place);
    }
    // With the panel made already, the call comes straight here and brings it forward.
    surfaces_->show();
    surfaces_->raise();
    surfaces_->activateWindow();
}

void ViewMenu::ShowControlPanel() {
    // A closed panel is only hidden, and keeps its place for when it is shown.
    panel_.show();
    // show() does nothing for a panel that is open but covered by another window; these two calls
    // bring it to the front and give it the keyboard.
    panel_.raise();
    panel_.activateWindow();
}
