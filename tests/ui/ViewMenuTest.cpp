// The view window's menu: its actions and shortcuts, the picture as PNG, SVG
// and on the clipboard, and bringing back a closed control panel.
#include "ui/ViewMenu.h"
#include "UiTestSupport.h"
#include "ui/ControlPanel.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

ViewMenu& MenuOf(TControl_Panel& panel) {
    auto* menu = panel.Draw3D->findChild<ViewMenu*>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

// Runs the action with the file dialog answered by path.
void Trigger(ViewMenu& menu, QAction* action, const QString& path) {
    menu.AskPath = [path](ViewMenu::FileQuestion) { return path; };
    action->trigger();
}

// What linpersp-render writes for the arguments, as bytes.
QByteArray Rendered(const QStringList& args, const QString& file) {
    QProcess render;
    render.start(QStringLiteral(LINPERSP_RENDER), args);
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::ReadOnly)) << file.toStdString();
    return out.readAll();
}

std::vector<std::uint8_t> ImageBytes(QImage image) {
    image = image.convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.insert(bytes.end(), image.constScanLine(y),
                     image.constScanLine(y) + 3 * qsizetype(image.width()));
    return bytes;
}

TEST(ViewMenu, TheContextMenuHoldsEveryActionWithItsShortcut) {
    TControl_Panel panel;
    ViewMenu& menu = MenuOf(panel);
    struct Row {
        QAction* action;
        const char* text;
        const char* keys;
    };
    const Row rows[] = {
        {menu.OpenSurfaceAction, "&Open Surface…", "Ctrl+O"},
        {menu.SaveSurfaceAction, "Save Sur&face…", "Ctrl+Shift+S"},
        {menu.ExamplesMenu->menuAction(), "&Examples", ""},
        {nullptr, "", ""},
        {menu.SavePictureAction, "&Save Picture…", "Ctrl+S"},
        {menu.SavePictureSvgAction, "Save Picture as S&VG…", ""},
        {menu.CopyPictureAction, "&Copy Picture", "Ctrl+C"},
        {nullptr, "", ""},
        {menu.ShowControlPanelAction, "Show Control &Panel", ""},
    };
    const QList<QAction*> shown = menu.Menu->actions();
    ASSERT_EQ(shown.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.text);
        if (!row.action) {
            EXPECT_TRUE(shown[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(shown[i], row.action);
        EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.action->shortcut(), QKeySequence(QString::fromLatin1(row.keys)));
        // The shortcuts work in the view window without the menu open.
        if (row.action != menu.ExamplesMenu->menuAction()) {
            EXPECT_TRUE(panel.Draw3D->actions().contains(row.action));
        }
    }
    EXPECT_EQ(panel.Draw3D->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST(ViewMenu, SavePictureWritesThePngAndSvgWritesWhatTheRendererWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString svg = dir.filePath(QStringLiteral("render.svg"));
    const QByteArray expectedSvg = Rendered(
        {QStringLiteral("--fz"), QStringLiteral("2*sin(s)+r/4"), QStringLiteral("--svg"), svg},
        svg);

    TControl_Panel panel;
    ViewMenu& menu = MenuOf(panel);
    MessageBoxWatcher boxes;
    panel.EditRovZ->setText(QStringLiteral("2*sin(s)+r/4"));
    panel.Start_Button->click();
    // Edits changed after the pass change neither file: both show the picture.
    panel.EditRovX->setText(QStringLiteral("r"));

    const QString png = dir.filePath(QStringLiteral("window.png"));
    Trigger(menu, menu.SavePictureAction, png);
    EXPECT_TRUE(ImageBytes(QImage(png)) == PictureBytes(panel.Draw3D->State.Surface));

    const QString windowSvg = dir.filePath(QStringLiteral("window.svg"));
    Trigger(menu, menu.SavePictureSvgAction, windowSvg);
    QFile written(windowSvg);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == expectedSvg);
    EXPECT_TRUE(boxes.boxes.empty());

    // A cancelled dialog writes nothing.
    const qsizetype files = QDir(dir.path()).entryList(QDir::Files).size();
    Trigger(menu, menu.SavePictureAction, QString());
    Trigger(menu, menu.SavePictureSvgAction, QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files);
}

TEST(ViewMenu, SavingWhereNoFileCanBeMadeSaysSoAndLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Even root cannot make a file below a regular file, nor turn a folder
    // into a file.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    TControl_Panel panel;
    ViewMenu& menu = MenuOf(panel);
    panel.Start_Button->click();
    struct Case {
        QAction* action;
        QString path;
    };
    const Case cases[] = {
        {menu.SavePictureAction, dir.filePath(QStringLiteral("plain/picture.png"))},
        {menu.SavePictureSvgAction, dir.filePath(QStringLiteral("plain/picture.svg"))},
        {menu.SavePictureAction, dir.filePath(QStringLiteral("folder.png"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        MessageBoxWatcher boxes;
        Trigger(menu, c.action, c.path);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(
            QStringLiteral("Cannot save the picture to %1: ").arg(c.path)))
            << boxes.boxes[0].text.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.png"))).isDir());
        EXPECT_EQ(QFileInfo(plain.fileName()).size(), 0);
    }
}

TEST(ViewMenu, CopyPutsThePictureAsItIsNowOnTheClipboard) {
    TControl_Panel panel;
    ViewMenu& menu = MenuOf(panel);
    panel.Start_Button->click();
    const std::vector<std::uint8_t> picture = PictureBytes(panel.Draw3D->State.Surface);

    menu.CopyPictureAction->trigger();
    // Drawing again afterwards does not reach the copy.
    panel.EditAlfa->setText(QStringLiteral("120"));
    panel.Start_Button->click();

    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(500, 500));
    EXPECT_TRUE(ImageBytes(copied) == picture);
    EXPECT_FALSE(ImageBytes(copied) == PictureBytes(panel.Draw3D->State.Surface));
}

TEST(ViewMenu, ShowControlPanelBringsTheClosedPanelBackWhereItWas) {
    TControl_Panel panel;
    ViewMenu& menu = MenuOf(panel);
    Activate(panel);
    panel.move(80, 140);
    const QPoint where = panel.pos();
    panel.close();
    ASSERT_FALSE(panel.isVisible());
    ASSERT_TRUE(panel.Draw3D->isVisible());

    menu.ShowControlPanelAction->trigger();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.pos(), where);
    // The edits are as they were.
    EXPECT_EQ(panel.EditRovX->text(), QStringLiteral("sin(r)*(4+2*cos(s))"));

    // Shown already: it stays where it is.
    menu.ShowControlPanelAction->trigger();
    EXPECT_EQ(panel.pos(), where);
}

} // namespace
