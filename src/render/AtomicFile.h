// Writing a file so that it appears complete or not at all.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Calls write with a stream to a new file beside path, and puts that file in
// path's place only when write returned true and everything reached the disk
// without an error. On any failure the new file is removed and whatever was
// at path stays as it was. A path that exists and is no regular file (a
// device, a directory) is refused rather than replaced. Returns an empty
// string, or "cannot write PATH: REASON".
std::string WriteFileAtomically(const std::string& path,
                                const std::function<bool(std::FILE*)>& write);
