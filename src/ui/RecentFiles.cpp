/*
 * Keeps a list of file paths and one folder in the user's settings. Nothing is cached: each call
 * opens the store afresh, and a change reads the whole list, edits it and writes it back.
 */
#include "ui/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kFilesKey = QStringLiteral("recent/files");
const QString kFolderKey = QStringLiteral("recent/folder");

// The same place whichever name the application was given.
QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("linpersp"),
                     QStringLiteral("linpersp"));
}

} // namespace

QStringList RecentFiles::Files() const {
    return Settings().value(kFilesKey).toStringList();
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    // Taking out an earlier entry first moves a known file to the front instead of listing it
    // twice.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxFiles)
        files.removeLast();
    Settings().setValue(kFilesKey, files);
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    // Matches exact text only, so pass the absolute form that Add stored.
    files.removeAll(path);
    Settings().setValue(kFilesKey, files);
}

QString RecentFiles::LastFolder() const {
    return Settings().value(kFolderKey).toString();
}

void RecentFiles::SetLastFolder(const QString& folder) {
    Settings().setValue(kFolderKey, folder);
}
