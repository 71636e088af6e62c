/*
 * Lets the UI tests drive the real widgets without a user and compare pictures byte for byte.
 * Pictures from a surface in memory, a PPM file or a separate drawing pass are brought to one
 * form, rows without gaps and three bytes a pixel in the order blue, green, red. Mouse and wheel
 * input is made by hand and either delivered at once or queued, after which a test runs the event
 * loop until the drawing has caught up. A screen mirror follows paint events to tell whether the
 * widget was really repainted.
 */
#include "UiTestSupport.h"
#include "ui/Viewer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QProcess>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Starts this same test program in one of its child roles. The printed line is checked apart from
// the status, because the slow-pass role prints it and then returns the message loop's own status,
// which can be 0.
void ExpectChildEndsBeforeItsPass(const char* arg) {
    QProcess child;
    // Keeps warnings on standard error out of the text that is searched for the line.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(arg)});
    // A program that took no notice would draw for many minutes.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(kPassEndedLine));
}

// The assertion leaves only this function, so a caller goes on after a failure unless it checks
// for one.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
}

// An open modal box runs an event loop of its own in which the timer still fires. That is how a
// box gets answered while the code that opened it is waiting.
MessageBoxWatcher::MessageBoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::Poll);
    timer_.start();
}

// Any other modal widget fails the cast and is left open.
void MessageBoxWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // Copied before the box is closed, because its owner may destroy it afterwards.
    Box seen{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
             box->informativeText()};
    boxes.push_back(seen);
    // Runs while the box is still open, so a test can look at the program in that state.
    if (onBox) onBox(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

std::vector<std::uint8_t> PictureBytes(const PixelSurface& surface) {
    std::vector<std::uint8_t> bytes;
    // Copies just the pixels of each row, whatever the distance between rows: a width of 500 gives
    // 1500 bytes a row.
    const std::size_t rowBytes = static_cast<std::size_t>(surface.Width()) * 3;
    for (int y = 0; y < surface.Height(); ++y)
        bytes.insert(bytes.end(), surface.Row(y), surface.Row(y) + rowBytes);
    return bytes;
}

// Returns an empty vector for a file it cannot open or accept. The width and height are set only
// once the four header fields have passed.
std::vector<std::uint8_t> ReadPpmAsBgr(const QString& path, int& width, int& height) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    // "P6", width, height, maxval, separated by single blanks or newlines.
    QList<QByteArray> fields;
    qsizetype pos = 0;
    while (fields.size() < 4 && pos < data.size()) {
        while (pos < data.size() && QChar::isSpace(static_cast<uchar>(data[pos])))
            ++pos;
        // Each field ends at the blank after it. In the header "P6\n500 500\n255\n" the loop stops
        // at offset 14, and the pixels begin at 15. Only one blank may be skipped there, since the
        // first pixel byte can itself have the value of a blank.
        const qsizetype start = pos;
        while (pos < data.size() && !QChar::isSpace(static_cast<uchar>(data[pos])))
            ++pos;
        fields.append(data.mid(start, pos - start));
    }
    ++pos; // the single blank after maxval
    if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "255") return {};
    width = fields[1].toInt();
    height = fields[2].toInt();
    // Widened before multiplying, so large sizes do not overflow an int. The data must have
    // exactly this size: a file cut short or with bytes left over is refused.
    const qsizetype size = qsizetype(width) * height * 3;
    if (width <= 0 || height <= 0 || data.size() - pos != size) return {};
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(size));
    // PPM stores red first, so the outer two bytes of each pixel change places.
    for (qsizetype i = 0; i < size; i += 3) {
        bgr[i] = static_cast<std::uint8_t>(data[pos + i + 2]);
        bgr[i + 1] = static_cast<std::uint8_t>(data[pos + i + 1]);
        bgr[i + 2] = static_cast<std::uint8_t>(data[pos + i]);
    }
    return bgr;
}

bool AllPixels(const PixelSurface& surface, Color color) {
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (PixelColor(surface.Row(y) + 3 * x) != color) return false;
    return true;
}

namespace {
// Turns an error during the pass into a test failure instead of a message to the user.
class SilentHost : public PassHost {
  public:
    void ShowError(const std::string& message) override { ADD_FAILURE() << message; }
};
} // namespace

// Draws without a window and returns when the pass is over. The size is fixed, so the result
// compares only with pictures of 500 by 500.
std::vector<std::uint8_t> ReferencePicture(const PassInputs& inputs) {
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    SilentHost host;
    RunDrawingPass(draw, inputs, host);
    return PictureBytes(draw.Surface);
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons) {
    // Qt names the button that caused an event, and a move has none; the buttons held down are
    // passed separately.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // On release that set describes the state after the event, so the left button is no longer in
    // it.
    if (type == QEvent::MouseButtonRelease) buttons &= ~Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(position), widget.mapToGlobal(QPointF(position)), button,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void PostMouseMove(QWidget& widget, QPoint position) {
    // The event queue takes over the event and deletes it, so it has to be allocated with new; the
    // one in SendMouse is handled before the call returns and can live on the stack.
    QCoreApplication::postEvent(&widget,
                                new QMouseEvent(QEvent::MouseMove, QPointF(position),
                                                widget.mapToGlobal(QPointF(position)), Qt::NoButton,
                                                Qt::LeftButton, Qt::NoModifier));
}

void SendWheel(QWidget& widget, QPoint position, int angleDelta, Qt::KeyboardModifiers modifiers) {
    // Qt passes a wheel turn from the widget under the cursor on to its
    // parents only when it comes from the window system; sent, it goes to the
    // window that handles it, at the same place.
    QWidget& window = *widget.window();
    const QPointF at = widget.mapTo(&window, QPointF(position));
    QWheelEvent event(at, widget.mapToGlobal(QPointF(position)), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &event);
}

// The arguments must already tell the renderer to write to this file; the path is used here only
// for reading it back.
QByteArray Rendered(const QStringList& args, const QString& file) {
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), args);
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::ReadOnly)) << file.toStdString();
    return out.readAll();
}

void MakeSlowSurface(Viewer& viewer) {
    // Each power multiplies 65,536 times (a base so near 1 never reaches 0
    // on the way); twenty-five of them in each evaluation.
    std::string z = "2*sin(s)+0*(cos(r/1000)^65536";
    for (int i = 1; i < 25; ++i)
        z += "+cos(r/1000)^65536";
    // The sum of powers is multiplied by 0, so the surface keeps the shape 2*sin(s) while each
    // evaluation pays for all of them. This bracket closes the one opened before the first power.
    viewer.Model.SetText(&PassInputs::RovZ, z + ")", InputModel::Step::Continues);
    DrawSettings settings = viewer.Model.Inputs().settings;
    settings.mesh = {1000, 250};
    viewer.Model.SetSettings(settings, InputModel::Step::Continues);
}

void Settle(Viewer& viewer) {
    // Input waiting in the queue may ask for a redraw only once handled.
    QCoreApplication::processEvents();
    // Bounded, so a redraw that is asked for again and again cannot hang the test; reaching the
    // limit records no failure.
    for (int i = 0; i < 10000 && viewer.Runner->Scheduler().Pending(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Delivers what the last redraw has queued, such as paint events.
    QCoreApplication::processEvents();
}

void WaitUntilDrawn(Viewer& viewer) {
    // A picture of older inputs does not count: the drawn inputs must equal the model's present
    // ones. They are tested for presence before being dereferenced, as there are none before the
    // first pass.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !viewer.Runner->Drawing() && viewer.Runner->DrawnInputs() &&
               *viewer.Runner->DrawnInputs() == viewer.Model.Inputs();
    }));
}

ScreenMirror::ScreenMirror(SurfaceImage& image) : image_(image) {
    image.installEventFilter(this);
}

// Uses the image, which therefore has to outlive the mirror.
ScreenMirror::~ScreenMirror() {
    image_.removeEventFilter(this);
}

bool ScreenMirror::Shows(const PixelSurface& surface) const {
    const std::size_t width = static_cast<std::size_t>(surface.Width());
    // Fails before the first paint and after the surface has changed size without a repaint.
    if (bytes_.size() != width * surface.Height() * 3) return false;
    // Only the visible part is compared, because the rest gets no paint events. QRect's right and
    // bottom are inclusive, hence the + 1 and the <= below.
    const QRect visible = image_.visibleRegion().boundingRect();
    if (visible.isEmpty()) return false;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
        if (!std::equal(surface.Row(y) + 3 * visible.left(),
                        surface.Row(y) + 3 * (visible.right() + 1),
                        bytes_.begin() + (y * width + visible.left()) * 3))
            return false;
    return true;
}

// Copies only the rectangles being repainted. A pixel that changed in the surface without a paint
// event keeps its old value here, and that is what Shows detects.
bool ScreenMirror::eventFilter(QObject* watched, QEvent* event) {
    const PixelSurface* surface = image_.Surface();
    if (watched == &image_ && event->type() == QEvent::Paint && surface) {
        const int width = surface->Width(), height = surface->Height();
        bytes_.resize(static_cast<std::size_t>(width) * height * 3);
        ++paints;
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
            // The widget can be larger than the picture, so the rectangle is cut to the picture
            // before any row is read.
            const QRect rect = r.intersected(QRect(0, 0, width, height));
            paintedPixels += std::int64_t{rect.width()} * rect.height();
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                std::copy_n(surface->Row(y) + 3 * rect.left(), 3 * rect.width(),
                            bytes_.begin() +
                                (static_cast<std::ptrdiff_t>(y) * width + rect.left()) * 3);
        }
    }
    // The base class returns false, so the event goes on to the image, which still paints itself.
    return QObject::eventFilter(watched, event);
}
