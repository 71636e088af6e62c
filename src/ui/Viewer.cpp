#include "ui/Viewer.h"

#include "ui/PictureAccessibility.h"
#include "ui/UndefinedStatus.h"

#include <QIcon>

Viewer::Viewer()
    : Draw3D(std::make_unique<ViewWindow>()), Runner(std::make_unique<PassRunner>(Model, *Draw3D)),
      Control_Panel(std::make_unique<TControl_Panel>(Model, *Runner, *Draw3D)),
      Doc(new Document(*Draw3D, Model, *Runner)),
      Menu(new ViewMenu(*Draw3D, Model, *Runner, *Control_Panel, *Doc)) {
    // Exit asks for unsaved changes as closing the view window does.
    Control_Panel->MayExit = [this] { return Doc->MayClose(); };
    // Error boxes of drawing and of the top bound appear over the panel.
    Runner->SetMessageParent(Control_Panel.get());
    Draw3D->Attach(Model, *Runner);
    QObject::connect(Runner.get(), &PassRunner::ErrorShown, Draw3D.get(),
                     &ViewWindow::StopKeyRepeats);
    const QIcon icon(QStringLiteral(":/icons/linpersp.png"));
    Draw3D->setWindowIcon(icon);
    Control_Panel->setWindowIcon(icon);
    new UndefinedStatus(*Draw3D, *Runner); // owned by the view window
    // Owned by the view window.
    new PictureAccessibility(*Draw3D, Model, *Runner);
    Draw3D->show();
}

// The panel goes first: its edits are bound to the model and its buttons to
// the runner, which draws into the view window.
Viewer::~Viewer() {
    Control_Panel.reset();
    Runner.reset();
}
