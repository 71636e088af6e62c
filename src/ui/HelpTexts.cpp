/*
 * Finds the manual page, has an external formatter turn it into plain text, and shows that text or
 * an About box in a modal dialog. ManualText tries the page paths in order and hands each existing
 * one to Formatted, which runs the formatters in turn until one yields text. When no page gives
 * any, the built-in summary stands in, so the manual dialog has something to show.
 */
#include "ui/HelpTexts.h"

#include "core/Version.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Shown when no manual page can be found or formatted.
constexpr const char* kSummary =
    "linpersp draws a parametric surface x(r,s), y(r,s), z(r,s) in central perspective.\n\n"
    "Control panel: type the three formulas, the limits of r and s, the viewing angles,\n"
    "the distance of the eye and the bounds of the picture window; Start draws.\n\n"
    "View window: drag to turn the eye, the wheel zooms about the cursor (Ctrl+wheel\n"
    "moves the eye), the arrow keys turn, + and - zoom, Home goes back to the view of\n"
    "the file opened last. The menus open and save surfaces and pictures, and undo\n"
    "and redo changes of the inputs.\n\n"
    "A formula holds at most 255 items (numbers, r, s, operators and functions).\n";

// The page formatted as plain text by the first formatter that can, or "".
QString Formatted(const QString& page) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same text whatever the user's locale and terminal.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The same 80 columns as mandoc is given below; cat as the pager lets man write straight
    // through instead of waiting for keys.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    struct Formatter {
        const char* program;
        QStringList arguments;
    };
    const Formatter formatters[] = {
        {"man", {QStringLiteral("-l"), page}},
        {"mandoc",
         {QStringLiteral("-T"), QStringLiteral("utf8"), QStringLiteral("-O"),
          QStringLiteral("width=80"), page}},
    };
    for (const Formatter& f : formatters) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QString::fromLatin1(f.program), f.arguments, QIODevice::ReadOnly);
        // A program that is not installed fails here too, so the next one gets its turn. The wait
        // blocks the caller, for at most ten seconds per formatter.
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            continue;
        QString text = QString::fromUtf8(process.readAllStandardOutput());
        // Overstrikes of bold and underlined text, as mandoc writes them.
        static const QRegularExpression overstrike(QStringLiteral(".\b"));
        // Drops each character together with the backspace after it, so the one printed over it
        // stays: "A\bA" becomes "A", and "_\bA" becomes "A".
        text.remove(overstrike);
        // A formatter can exit with 0 and still print nothing; blank output counts as a failure.
        if (!text.trimmed().isEmpty()) return text;
    }
    return {};
}

} // namespace

QString ManualText() {
    for (const char* page : {LINPERSP_BUILD_MAN, LINPERSP_INSTALLED_MAN}) {
        const QString path = QString::fromUtf8(page);
        if (!QFile::exists(path)) continue;
        // A page that exists but cannot be formatted does not end the search: the next path is
        // still tried.
        if (QString text = Formatted(path); !text.isEmpty()) return text;
    }
    return QString::fromUtf8(kSummary);
}

void ShowManual(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ManualDialog"));
    dialog.setWindowTitle(QStringLiteral("linpersp Manual"));
    auto* text = new QPlainTextEdit(ManualText(), &dialog);
    text->setObjectName(QStringLiteral("ManualText"));
    text->setReadOnly(true);
    text->setAccessibleName(QStringLiteral("Manual"));
    text->setAccessibleDescription(QStringLiteral("The manual page, to read"));
    // The page comes already broken into lines, and its indents and columns line up only unwrapped
    // and in a fixed-width font.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so it is rejected, not accepted, that the box emits.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(680, 560);
    // Blocks until the dialog is closed; the widgets inside are its children and go with it.
    dialog.exec();
}

QString AboutText() {
    return QStringLiteral("linpersp %1\n\nParametric surfaces x(r,s), y(r,s), z(r,s) in central "
                          "perspective, drawn layer by layer with hidden parts left out.")
        .arg(QString::fromLatin1(kLinperspVersion));
}

void ShowAbout(QWidget* parent) {
    QMessageBox::about(parent, QStringLiteral("About linpersp"), AboutText());
}
