#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
}

MessageBoxWatcher::MessageBoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::Poll);
    timer_.start();
}

void MessageBoxWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    Box seen{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    boxes.push_back(seen);
    if (onBox) onBox(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

std::vector<std::uint8_t> PictureBytes(const PixelSurface& surface) {
    std::vector<std::uint8_t> bytes;
    const std::size_t rowBytes = static_cast<std::size_t>(surface.Width()) * 3;
    for (int y = 0; y < surface.Height(); ++y)
        bytes.insert(bytes.end(), surface.Row(y), surface.Row(y) + rowBytes);
    return bytes;
}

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
        const qsizetype start = pos;
        while (pos < data.size() && !QChar::isSpace(static_cast<uchar>(data[pos])))
            ++pos;
        fields.append(data.mid(start, pos - start));
    }
    ++pos; // the single blank after maxval
    if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "255") return {};
    width = fields[1].toInt();
    height = fields[2].toInt();
    const qsizetype size = qsizetype(width) * height * 3;
    if (width <= 0 || height <= 0 || data.size() - pos != size) return {};
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(size));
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
class SilentHost : public PassHost {
  public:
    void ShowError(const std::string& message) override { ADD_FAILURE() << message; }
};
} // namespace

std::vector<std::uint8_t> ReferencePicture(const PassInputs& inputs) {
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    SilentHost host;
    RunDrawingPass(draw, inputs, host);
    return PictureBytes(draw.Surface);
}
