// The surface being worked on, as a document: the inputs of the input model
// against the surface file they were opened from or saved to last. It opens
// and saves surface files, keeps the steps of Undo and Redo, and shows in the
// view window's title the file's name, marked while the inputs differ from
// the file's. Before the view window closes (Quit, Exit, the window's close
// button) with changes not saved to such a file, it asks whether to save
// them; at a plain start, or after an example, there is no file to ask for.
//
// Opening a surface (a file, an example, a dropped file) fills the input
// model and draws it, as a click of Start would. While a drawing pass is
// running, the inputs are filled at once and the running pass, whose picture
// is now out of date, stops where it next lets events through; the opened
// surface is then drawn on its own, once the pass has returned.
#pragma once

#include "view/PassInputs.h"

#include <QObject>
#include <QString>

#include <functional>

class InputHistory;
class InputModel;
class PassRunner;
class ViewWindow;
struct StartRequest;

class Document : public QObject {
    Q_OBJECT
  public:
    // Belongs to the view window, whose title it keeps and whose closing it
    // watches.
    Document(ViewWindow& view, InputModel& model, PassRunner& runner);

    // A failure is shown in an error box and gives false; then nothing has
    // changed: no input, and no file (an existing one keeps its old
    // contents).
    bool Open(const QString& path);
    bool Save(const QString& path);
    // Saves to the file opened or saved last; false, with nothing done, when
    // there is none.
    bool SaveToCurrentFile();

    // Steps back (forward) through the changes of the inputs and draws
    // them, as Start would.
    void Undo();
    void Redo();
    InputHistory& History() const { return *history_; }

    // The inputs in the model came from the surface file at path (given on
    // the command line): the title names it, Home goes back to its view,
    // and undo starts from it.
    void AdoptOpenedFile(const QString& path);
    // The same for the program's command line, whose options may have
    // replaced some of the file's inputs: the title is then marked.
    void AdoptStartRequest(const StartRequest& request);

    // The surface file opened or saved last; empty at a plain start and
    // after opening an example.
    const QString& CurrentFile() const { return currentFile_; }
    // The inputs differ from those of the file or example the title names.
    bool Modified() const;

    // The answer to "save the changes before closing?".
    enum class Unsaved { Save, Discard, Cancel };
    // Asks it; a message box unless replaced (as the tests do).
    std::function<Unsaved()> AskUnsaved;
    // Whether the program may end now: true without changes to a file, or
    // once they are saved or discarded; false when the user cancels or the
    // file cannot be written.
    bool MayClose();

  signals:
    // A surface file was opened or saved: it goes to the recent files.
    void FileUsed(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The file now open (empty for none) holds fileInputs.
    void SetCurrentFile(const QString& path, const QString& shownName,
                        const PassInputs& fileInputs);
    void UpdateTitle();
    Unsaved AskWithMessageBox();

    ViewWindow& view_;
    InputModel& model_;
    PassRunner& runner_;
    InputHistory* history_ = nullptr;
    QString plainTitle_;  // the view window's own title
    QString currentFile_; // see CurrentFile
    QString shownName_;   // the name the title begins with
    PassInputs fileInputs_;
};
