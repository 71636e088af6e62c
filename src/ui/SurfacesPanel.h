// The surfaces panel: a window of its own that lists the scene's surfaces,
// each with a check for whether it is shown, and adds, duplicates, removes
// and reorders them, and names and colours the one selected. It is a view of
// the input model's surfaces, as the control panel is of the texts: the
// surface selected here is the one whose formulas and limits the control
// panel edits, every change here is one step to undo, and what others write
// into the model (an opened file, Undo) shows here.
#pragma once

#include "raster/Color.h"
#include "view/SceneSurface.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class InputModel;
class PassRunner;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class SurfacesPanel : public QWidget {
    Q_OBJECT
  public:
    // parent is the view window; the panel is a window of its own.
    SurfacesPanel(InputModel& model, PassRunner& runner, QWidget* parent);

    QListWidget* List = nullptr; // one row per surface, checked while shown
    QPushButton* AddButton = nullptr;
    QPushButton* DuplicateButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* UpButton = nullptr;
    QPushButton* DownButton = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* FrontButton = nullptr;
    QPushButton* BackButton = nullptr;
    QSpinBox* Opacity = nullptr; // per cent
    // Says that the classic view draws several surfaces one after another.
    QLabel* ExactViewNote = nullptr;

    // Asks for a colour, starting from current; nothing when cancelled. A
    // colour dialog unless replaced (as the tests do).
    std::function<std::optional<Color>(Color current, const QString& title)> AskColour;

    // The name a surface is listed by: its own, or "Surface n" (n from 1).
    static QString ListedName(const SurfaceLook& look, std::size_t i);

    void Add();
    void Duplicate();
    void Remove();
    void MoveUp();
    void MoveDown();

  private:
    // Shows the model's surfaces and the selected one's look.
    void ShowScene();
    void ShowSelection();
    // Writes the surfaces into the model as one step, selects selected and
    // draws the scene.
    void SetSurfaces(const std::vector<SceneSurface>& surfaces, std::size_t selected);
    // Changes the selected surface's look as one step.
    void ChangeLook(const std::function<void(SurfaceLook&)>& edit);
    void Move(std::size_t from, std::size_t to);
    void ChooseColour(Color SurfaceLook::*which, const QString& title);

    InputModel& model_;
    PassRunner& runner_;
};
