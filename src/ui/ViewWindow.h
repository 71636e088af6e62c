// The view window: shows the picture that the drawing pass paints, owns the
// one drawing state Start's passes work on, and what is shown of it: which
// part of the picture a layer has touched, and the picture and message of a
// drag.
//
// Its input turns and zooms the picture by hand: dragging with the left
// button turns the eye, the wheel zooms the picture window about the point
// under the cursor (with Ctrl it moves the eye nearer or farther), and the
// arrow keys, + and -, and Home do the same in steps. Every change is
// written into the input model, and the pass runner draws from it, so that
// the picture is always the one Start would draw. A right click opens the
// context menu; a surface file dropped on the window is handed on to open.
#pragma once

#include "raster/PixelSurface.h"
#include "ui/PassScreen.h"
#include "ui/RepaintTracker.h"
#include "ui/SurfaceImage.h"
#include "ui/ViewNavigation.h"
#include "view/Draw3D.h"
#include "view/PassInputs.h"

#include <QFrame>
#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <string>

class HandChanges;
class InputModel;
class QLabel;
class QMenu;
class QMenuBar;

// How a control follows its parent: filling the parent's client area, or
// keeping its own place and size.
enum class ControlAlign { None, Client };

class ViewWindow : public QWidget, public PassScreen {
    Q_OBJECT
  public:
    ViewWindow();
    ~ViewWindow() override;

    // What the window's input writes, and who draws it.
    void Attach(InputModel& model, HandChanges& runner);
    // The menu a right click opens.
    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }

    // The drawing state: camera, picture window, quad corners, parameters,
    // and the picture itself, which Image shows. Only the passes change it.
    const TDraw3D& State() const { return state_; }

    QFrame* Panel = nullptr;
    SurfaceImage* Image = nullptr;
    // The menu bar across the top, outside the client area: the window is
    // as much taller as the bar is high, and the picture keeps its place
    // below it.
    QMenuBar* Bar = nullptr;
    // The client area: the window below the menu bar.
    QRect ClientRect() const;
    // Fits the bar to what it holds now, and the window and the panel to
    // the bar's height.
    void FitMenuBar();

    // The view Home goes back to: the angles, distance and bounds of these
    // inputs (the initial texts until a file is opened).
    PassInputs HomeView;

    void SetPanelAlign(ControlAlign align);
    void SetImageAlign(ControlAlign align);
    ControlAlign PanelAlign() const { return panelAlign_; }
    ControlAlign ImageAlign() const { return imageAlign_; }

    // A new W x H picture. The panel and the image stop following the window,
    // so that resizing it later changes neither the picture nor its size.
    // False, and nothing changed, while a pass draws on the drawing state.
    bool SetImageSize(std::int32_t W, std::int32_t H);

    // The size of the client area, below the menu bar.
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return ClientRect().height(); }
    // True once the window has been closed.
    bool Closed() const override { return closed_; }

    // A pass has shown an error box: a key held down repeats no more until
    // it is pressed again, so that one box is shown, not one per repeat.
    void StopKeyRepeats() { keyRepeatsStopped_ = true; }

    // True while the left button, pressed on the picture, is held.
    bool Dragging() const { return dragging_; }
    // The message of the last off-screen pass that stopped, shown over the
    // picture while the mouse is held.
    QLabel* Message() const { return message_; }

  signals:
    // A surface file was dropped on the window, and the drop answered.
    void FileDropped(const QString& path);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // PassScreen: the pass runner's, through that interface only.
    QWidget& Window() override { return *this; }
    TDraw3D& DrawingState() override { return state_; }
    void ShowDrawingState() override;
    void RepaintDrawn() override;
    void UpdateDrawn() override;
    bool Held() const override { return dragging_; }
    void ShowPreview(const PixelSurface& picture) override;
    void ShowPreviewMessage(const std::string& message) override;
    void HidePreviewMessage() override;
    void Adopt(const TDraw3D& draw) override;

    void Realign();
    // The position in the picture's pixels, and whether it lies on the part
    // of the picture shown.
    QPointF PicturePosition(QPointF position) const;
    bool OnPicture(QPointF position) const;
    void Release();
    // The steps of the keys and the wheel.
    void Turn(double dx, double dy); // as a drag by (dx, dy) pixels
    void Zoom(double column, double row, double factor);
    void ScaleDistance(double factor);
    void Home();

    TDraw3D state_;
    ControlAlign panelAlign_ = ControlAlign::Client;
    ControlAlign imageAlign_ = ControlAlign::Client;
    int barHeight_ = 0;
    InputModel* model_ = nullptr;
    HandChanges* runner_ = nullptr;
    QMenu* contextMenu_ = nullptr;

    // The part of the picture drawn since the last repaint.
    RepaintTracker repaints_;

    bool dragging_ = false;
    bool closed_ = false;
    bool dragChanged_ = false; // the drag has changed the angles
    bool keyRepeatsStopped_ = false;
    QPointF pressPosition_;
    ViewAngles pressAngles_;
    // The last complete picture of a drag, shown while the mouse is held.
    PixelSurface shown_;
    QLabel* message_ = nullptr;
};
