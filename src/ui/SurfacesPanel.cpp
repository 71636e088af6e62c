/*
 * A window that lists the scene's surfaces and edits their order, names, colours, opacity and
 * visibility. The model holds the state: a handler copies its inputs, changes the copy, gives it
 * back and asks the runner for a drawing. The controls are refilled by ShowScene and
 * ShowSelection, which the model's signals call. While these two fill the list and the opacity
 * box, signals are blocked, so that a refresh is not taken for an edit. Changes to the list of
 * surfaces go through SetSurfaces, and changes to the name, colours and opacity through
 * ChangeLook.
 */
#include "ui/SurfacesPanel.h"

#include "ui/InputModel.h"
#include "ui/PassRunner.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <string>
#include <utility>

namespace {

// Flattens the scene into one vector, so that adding, removing and swapping need no special case
// for the first surface, which the inputs store apart from the others.
std::vector<SceneSurface> SurfacesOf(const PassInputs& inputs) {
    std::vector<SceneSurface> surfaces;
    surfaces.reserve(inputs.SurfaceCount());
    for (std::size_t i = 0; i < inputs.SurfaceCount(); ++i)
        surfaces.push_back(inputs.Surface(i));
    return surfaces;
}

QColor QtColour(Color c) {
    return {c.red, c.green, c.blue};
}

QPixmap Swatch(Color c) {
    QPixmap swatch(16, 16);
    swatch.fill(QtColour(c));
    return swatch;
}

// Rounds to the nearest whole per cent, halves away from zero: 0.125 gives 13.
int Percent(double opacity) {
    return static_cast<int>(std::lround(opacity * 100.0));
}

void Describe(QWidget* control, const QString& name, const QString& what) {
    control->setAccessibleName(name);
    control->setAccessibleDescription(what);
}

} // namespace

QString SurfacesPanel::ListedName(const SurfaceLook& look, std::size_t i) {
    if (!look.name.empty()) return QString::fromStdString(look.name);
    // The index counts from 0 and the label from 1, so an unnamed surface at index 0 is "Surface
    // 1". The label follows the position and changes when the surface moves.
    return QStringLiteral("Surface %1").arg(i + 1);
}

SurfacesPanel::SurfacesPanel(InputModel& model, PassRunner& runner, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), runner_(runner) {
    setObjectName(QStringLiteral("SurfacesPanel"));
    setWindowTitle(QStringLiteral("Surfaces"));
    // ChooseColour reaches the dialog only through this callable. A cancelled dialog returns an
    // invalid colour, which becomes nullopt and leaves the surface as it was.
    AskColour = [this](Color current, const QString& title) -> std::optional<Color> {
        const QColor chosen = QColorDialog::getColor(QtColour(current), this, title);
        if (!chosen.isValid()) return std::nullopt;
        return Color{static_cast<std::uint8_t>(chosen.red()),
                     static_cast<std::uint8_t>(chosen.green()),
                     static_cast<std::uint8_t>(chosen.blue())};
    };

    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("SurfaceList"));
    Describe(List, QStringLiteral("Surfaces"),
             QStringLiteral("The scene's surfaces; the selected one is edited in the control "
                            "panel, and a checked one is drawn"));
    // The visible text doubles as the accessible name. The two colour buttons share the text
    // "Choose…", so they are given names of their own afterwards.
    auto button = [this](const char* name, const char* text, const char* what) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromUtf8(text));
        b->setAccessibleDescription(QString::fromUtf8(what));
        return b;
    };
    AddButton = button("AddSurface", "Add", "Adds a surface with the initial formulas");
    DuplicateButton =
        button("DuplicateSurface", "Duplicate", "Adds a copy of the selected surface after it");
    RemoveButton = button("RemoveSurface", "Remove", "Removes the selected surface");
    UpButton = button("MoveSurfaceUp", "Up", "Moves the selected surface up the list");
    DownButton = button("MoveSurfaceDown", "Down", "Moves the selected surface down the list");

    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("SurfaceName"));
    NameEdit->setPlaceholderText(QStringLiteral("No name"));
    Describe(NameEdit, QStringLiteral("Surface name"),
             QStringLiteral("The name the selected surface is listed by; empty for its number"));
    FrontButton = button("FrontColour", "Choose…", "Chooses the colour of the side facing the eye");
    FrontButton->setAccessibleName(QStringLiteral("Front colour"));
    BackButton = button("BackColour", "Choose…", "Chooses the colour of the side facing away");
    BackButton->setAccessibleName(QStringLiteral("Back colour"));
    Opacity = new QSpinBox(this);
    Opacity->setObjectName(QStringLiteral("SurfaceOpacity"));
    Opacity->setRange(0, 100);
    Opacity->setSuffix(QStringLiteral(" %"));
    // Typing a number is one change, taken when it is complete.
    Opacity->setKeyboardTracking(false);
    Describe(Opacity, QStringLiteral("Opacity"),
             QStringLiteral("How much of what lies behind the selected surface it hides, from "
                            "0 to 100 per cent"));

    ExactViewNote = new QLabel(QStringLiteral("The exact view (View \u25b8 Exact view) draws "
                                              "where surfaces hide each other right."),
                               this);
    ExactViewNote->setObjectName(QStringLiteral("ExactViewNote"));
    ExactViewNote->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    // The list spans rows 0 to 5 beside the buttons. These fill rows 0 to 4, and the empty row 5
    // takes the spare height, which keeps them together at the top.
    grid->addWidget(List, 0, 0, 6, 1);
    int row = 0;
    for (QPushButton* b : {AddButton, DuplicateButton, RemoveButton, UpButton, DownButton})
        grid->addWidget(b, row++, 1);
    grid->setRowStretch(5, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), NameEdit);
    form->addRow(QStringLiteral("&Front colour:"), FrontButton);
    form->addRow(QStringLiteral("&Back colour:"), BackButton);
    form->addRow(QStringLiteral("&Opacity:"), Opacity);
    grid->addLayout(form, 6, 0, 1, 2);
    grid->addWidget(ExactViewNote, 7, 0, 1, 2);

    connect(AddButton, &QPushButton::clicked, this, &SurfacesPanel::Add);
    connect(DuplicateButton, &QPushButton::clicked, this, &SurfacesPanel::Duplicate);
    connect(RemoveButton, &QPushButton::clicked, this, &SurfacesPanel::Remove);
    connect(UpButton, &QPushButton::clicked, this, &SurfacesPanel::MoveUp);
    connect(DownButton, &QPushButton::clicked, this, &SurfacesPanel::MoveDown);
    // The row is -1 when the list has no current item, and the cast would turn that into a huge
    // index.
    connect(List, &QListWidget::currentRowChanged, this, [this](int i) {
        if (i >= 0) model_.Select(static_cast<std::size_t>(i));
    });
    // itemChanged tells of any change to an item, not just its check mark, so the handler compares
    // the mark with the model and stops when they agree.
    connect(List, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int i = List->row(item);
        if (i < 0) return;
        const bool shown = item->checkState() == Qt::Checked;
        PassInputs inputs = model_.Inputs();
        SceneSurface surface = inputs.Surface(static_cast<std::size_t>(i));
        if (surface.look.shown == shown) return;
        surface.look.shown = shown;
        inputs.SetSurface(static_cast<std::size_t>(i), surface);
        model_.SetInputs(inputs, InputModel::Step::Ends);
        runner_.StartWhenIdleAfterThisEvent();
    });
    // editingFinished also comes when the field merely loses the focus. ChangeLook drops an
    // unchanged name, so that causes no drawing.
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] {
        const std::string name = NameEdit->text().toStdString();
        ChangeLook([&name](SurfaceLook& look) { look.name = name; });
    });
    connect(FrontButton, &QPushButton::clicked, this,
            [this] { ChooseColour(&SurfaceLook::front, QStringLiteral("Front Colour")); });
    connect(BackButton, &QPushButton::clicked, this,
            [this] { ChooseColour(&SurfaceLook::back, QStringLiteral("Back Colour")); });
    // An opacity of 0.333 is shown as 33: a 33 arriving here changes nothing, while 34 stores
    // 0.34.
    connect(Opacity, &QSpinBox::valueChanged, this, [this](int percent) {
        // A value that rounds to the one shown keeps its digits.
        if (percent == Percent(model_.Inputs().Surface(model_.Selected()).look.opacity)) return;
        ChangeLook([percent](SurfaceLook& look) { look.opacity = percent / 100.0; });
    });

    connect(&model_, &InputModel::SceneChanged, this, &SurfacesPanel::ShowScene);
    // The first surface's texts and mesh density are its name's neighbours
    // in the model; a change of its look comes as a scene change.
    connect(&model_, &InputModel::SelectionChanged, this, &SurfacesPanel::ShowSelection);
    connect(&model_, &InputModel::SettingsChanged, this, &SurfacesPanel::ShowSelection);
    // The signals report later changes only, so the first filling is done by hand.
    ShowScene();
}

// Brings the list in line with the model by reusing its items: surplus rows go from the end,
// missing ones are appended, and the rest get a new text and check mark.
void SurfacesPanel::ShowScene() {
    const PassInputs& inputs = model_.Inputs();
    const QSignalBlocker block(List);
    while (List->count() > static_cast<int>(inputs.SurfaceCount()))
        delete List->takeItem(List->count() - 1);
    for (std::size_t i = 0; i < inputs.SurfaceCount(); ++i) {
        // The first surface's look lies in the inputs themselves and the others in more, one index
        // lower: surface 2 is more[1].
        const SurfaceLook look = i == 0 ? inputs.look : inputs.more[i - 1].look;
        QListWidgetItem* item = List->item(static_cast<int>(i));
        if (!item) {
            // Constructing the item with the list as parent appends it. As the loop runs upwards,
            // the new item lands in row i.
            item = new QListWidgetItem(List);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
        item->setText(ListedName(look, i));
        item->setCheckState(look.shown ? Qt::Checked : Qt::Unchecked);
    }
    // The list's signals were blocked while its rows changed, so the current row and the fields
    // for the selected surface are set here.
    ShowSelection();
}

// Shows the selected surface in the fields and enables the buttons that apply to it. The model's
// selection must be a valid index, since it is used on more unchecked. The name field needs no
// signal blocker, because setText does not emit editingFinished.
void SurfacesPanel::ShowSelection() {
    const PassInputs& inputs = model_.Inputs();
    const std::size_t count = inputs.SurfaceCount();
    const std::size_t selected = model_.Selected();
    const SurfaceLook look = selected == 0 ? inputs.look : inputs.more[selected - 1].look;
    {
        const QSignalBlocker block(List);
        List->setCurrentRow(static_cast<int>(selected));
    }
    // A name being typed keeps what is typed.
    if (!NameEdit->hasFocus()) NameEdit->setText(QString::fromStdString(look.name));
    FrontButton->setIcon(Swatch(look.front));
    BackButton->setIcon(Swatch(look.back));
    {
        // Without the blocker, filling the box would run the handler that edits the model.
        const QSignalBlocker block(Opacity);
        Opacity->setValue(Percent(look.opacity));
    }
    // These conditions match the checks in Remove, MoveUp and MoveDown: the last remaining surface
    // stays, the first cannot go up and the last cannot go down.
    RemoveButton->setEnabled(count > 1);
    UpButton->setEnabled(selected > 0);
    DownButton->setEnabled(selected + 1 < count);

    // Hidden surfaces do not count: the note appears only in the classic view with at least two
    // surfaces shown.
    std::size_t shown = 0;
    for (std::size_t i = 0; i < count; ++i)
        if ((i == 0 ? inputs.look : inputs.more[i - 1].look).shown) ++shown;
    ExactViewNote->setVisible(shown > 1 && inputs.settings.mode == DrawMode::Classic);
}

// Replaces all surfaces and selects one, keeping the other inputs because it starts from a copy of
// them. The vector must not be empty, as its first element goes into the inputs and the rest into
// more; selected is an index into the new vector.
void SurfacesPanel::SetSurfaces(const std::vector<SceneSurface>& surfaces, std::size_t selected) {
    PassInputs inputs = model_.Inputs();
    inputs.more.assign(surfaces.begin() + 1, surfaces.end());
    inputs.SetSurface(0, surfaces.front());
    // The order matters: the surfaces go in before Select, so that the index of an added one
    // exists. The step is left open with Continues and closed by EndStep, so the new list and the
    // new selection belong to one step.
    model_.SetInputs(inputs, InputModel::Step::Continues);
    model_.Select(selected);
    model_.EndStep();
    runner_.StartWhenIdleAfterThisEvent();
}

// Applies the edit to a copy of the selected surface and writes it back as a step of its own. An
// edit that leaves the surface equal returns early, with neither a step nor a drawing.
void SurfacesPanel::ChangeLook(const std::function<void(SurfaceLook&)>& edit) {
    PassInputs inputs = model_.Inputs();
    const std::size_t selected = model_.Selected();
    SceneSurface surface = inputs.Surface(selected);
    edit(surface.look);
    if (surface == inputs.Surface(selected)) return;
    inputs.SetSurface(selected, surface);
    model_.SetInputs(inputs, InputModel::Step::Ends);
    runner_.StartWhenIdleAfterThisEvent();
}

void SurfacesPanel::Add() {
    std::vector<SceneSurface> surfaces = SurfacesOf(model_.Inputs());
    // Default-constructed inputs supply the initial formulas. The new surface goes to the end and
    // becomes the selected one.
    surfaces.push_back(PassInputs().Surface(0));
    SetSurfaces(surfaces, surfaces.size() - 1);
}

void SurfacesPanel::Duplicate() {
    std::vector<SceneSurface> surfaces = SurfacesOf(model_.Inputs());
    const std::size_t selected = model_.Selected();
    const SceneSurface copy = surfaces[selected];
    // With index 1 of three surfaces selected, the copy goes in at index 2, the old third moves to
    // 3, and the copy is selected.
    surfaces.insert(surfaces.begin() + static_cast<std::ptrdiff_t>(selected) + 1, copy);
    SetSurfaces(surfaces, selected + 1);
}

void SurfacesPanel::Remove() {
    std::vector<SceneSurface> surfaces = SurfacesOf(model_.Inputs());
    // A scene keeps at least one surface, which SetSurfaces relies on.
    if (surfaces.size() < 2) return;
    const std::size_t selected = model_.Selected();
    surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(selected));
    // The selection stays at its index, where the next surface now is. After removing the last of
    // three, min(2, 1) selects index 1, the new last one.
    SetSurfaces(surfaces, std::min(selected, surfaces.size() - 1));
}

void SurfacesPanel::MoveUp() {
    const std::size_t selected = model_.Selected();
    if (selected > 0) Move(selected, selected - 1);
}

void SurfacesPanel::MoveDown() {
    const std::size_t selected = model_.Selected();
    // Adding to the index, rather than subtracting from the count, keeps the unsigned arithmetic
    // from wrapping.
    if (selected + 1 < model_.Inputs().SurfaceCount()) Move(selected, selected + 1);
}

// A swap amounts to a move only between neighbours, which is what both callers pass. The selection
// goes along to the new place.
void SurfacesPanel::Move(std::size_t from, std::size_t to) {
    std::vector<SceneSurface> surfaces = SurfacesOf(model_.Inputs());
    std::swap(surfaces[from], surfaces[to]);
    SetSurfaces(surfaces, to);
}

// The pointer to member says which colour is meant, so one method serves both buttons. ChangeLook
// fetches the inputs and the selection anew after the dialog has closed.
void SurfacesPanel::ChooseColour(Color SurfaceLook::*which, const QString& title) {
    const Color current = model_.Inputs().Surface(model_.Selected()).look.*which;
    if (const std::optional<Color> chosen = AskColour(current, title))
        ChangeLook([which, chosen](SurfaceLook& look) { look.*which = *chosen; });
}
