// The surface files opened or saved lately and the folder last used,
// remembered between runs in the platform's usual settings place
// (~/.config/linpersp/linpersp.conf on Linux).
#pragma once

#include <QString>
#include <QStringList>

class RecentFiles {
  public:
    static constexpr int kMaxFiles = 10;

    // The newest first.
    QStringList Files() const;
    // Puts the file first (once), dropping the oldest beyond kMaxFiles.
    void Add(const QString& path);
    void Remove(const QString& path);

    QString LastFolder() const;
    void SetLastFolder(const QString& folder);
};
