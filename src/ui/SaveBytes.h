// Writing a file from the window: atomically, and never into a named pipe.
#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to the file atomically: either the whole new file is
// there afterwards, or the old one (or none) is. A named pipe or a socket is
// refused, as every writer of the engine refuses it. Returns why not, or "".
QString SaveBytes(const QString& path, const QByteArray& bytes);
