// The desktop program's parts, made and wired in one place: the input model,
// the view window, the pass runner that draws into it, the control panel and
// the document and the view window's menu. Making it shows the view window;
// the control panel is shown by whoever made it.
#pragma once

#include "ui/ControlPanel.h"
#include "ui/Document.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"
#include "ui/ViewMenu.h"
#include "ui/ViewWindow.h"

#include <memory>

class Viewer {
  public:
    Viewer();
    ~Viewer();

    InputModel Model;
    std::unique_ptr<ViewWindow> Draw3D;
    std::unique_ptr<PassRunner> Runner;
    std::unique_ptr<TControl_Panel> Control_Panel;
    Document* Doc = nullptr;  // owned by the view window
    ViewMenu* Menu = nullptr; // owned by the view window
};
