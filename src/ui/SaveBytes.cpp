/*
 * Looks at the target's type first, then writes through QSaveFile, which leaves the target alone
 * until commit. Each failure comes back as text.
 */
#include "ui/SaveBytes.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

QString SaveBytes(const QString& path, const QByteArray& bytes) {
    // QSaveFile would replace a named pipe or a socket by a file.
    struct stat st {};
    // A failed stat, as for a new file, goes on to the open.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 &&
        (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
        return QStringLiteral("a named pipe or a socket, not a file or a device");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
    return {};
}
