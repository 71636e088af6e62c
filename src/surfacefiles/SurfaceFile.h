// Surface files: the fourteen input texts of a picture in one small text
// file, and the other surfaces of its scene, so that any picture can be
// drawn again, by either program.
//
// The format, UTF-8 text:
//
//     linpersp-surface 1
//     # a comment
//     fx=sin(r)*(4+2*cos(s))
//     r2=6.28
//     ...
//
// The first line is exactly "linpersp-surface 1". Every other line is blank
// (nothing or spaces only), a comment (its first character is "#"), or
// NAME=TEXT with one of the renderer's option names (fx fy fz r1 r2 s1 s2
// alpha beta dist x1 x2 y1 y2). TEXT is everything after the first "=" up to
// the end of the line, byte for byte, blanks included: the text as it stands
// in the control panel's edit. The lines of the user's constants K, N and T
// (render/SurfaceConstants.h) may stand among them. Lines end in LF or CRLF; a CR directly before
// the LF is part of the line end, and a final line needs no line end. A
// UTF-8 byte order mark before the first line is skipped. A name the file
// lacks keeps its initial text, except that a missing top bound (y2) is
// completed from the other bounds, as the control panel does. The line
// mesh=RxS gives the mesh density (80x20 without it); it is written only
// for another density, so that a file of the classic picture stays as it was.
//
// A file may hold a scene of several surfaces. The lines above describe the
// scene and its first surface; the lines name=TEXT, front=#rrggbb,
// back=#rrggbb, opacity=X (0 to 1) and shown=no give that surface's look
// (surfacefiles/SurfaceLookText.h). A line surface=NAME (NAME may be empty)
// starts the next surface, named NAME; the lines after it, up to the next
// such line, give its fx fy fz r1 r2 s1 s2, mesh, front, back, opacity and
// shown, and a text it lacks is the initial one:
//
//     ...
//     y1=-6
//     surface=plane
//     fx=r
//     ...
//     opacity=0.4
//
// The lines of the whole scene (the view, the picture window, the constants,
// the drawing settings) stand before the first surface= line. A writer
// writes the look's lines only where they differ from the default, and all
// seven texts of every later surface.
//
// A file is refused whole, with one line that names it and the line at
// fault, when: it is larger than 64 KiB, not valid UTF-8, has another first
// line, a line without "=", an unknown name, a name repeated within one
// surface, a line of the scene after the first surface= line, a look's text
// that is no colour, opacity or yes/no, or a control character in a text.
// Files are written with LF line ends, the names in a fixed order, and
// nothing else; writing replaces the old file atomically.
//
// Nothing here depends on a window toolkit: the desktop program writes the
// same bytes through its own atomic file.
#pragma once

#include "view/PassInputs.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kSurfaceFileHeader = "linpersp-surface 1";
inline constexpr std::string_view kSurfaceFileEnding = ".lps";
inline constexpr std::size_t kSurfaceFileMaxBytes = std::size_t{64} * 1024;

// The text of a scene's surface that an input of the first surface gives:
// the formulas and limits, the seven texts every surface has; null for the
// inputs of the whole scene (the view and the picture window).
std::string SceneSurface::*SurfaceTextOf(const PassInput& input);

// The texts a surface file holds.
struct SurfaceTexts {
    // The file's texts; the initial text for each name the file lacks.
    PassInputs inputs;
    // For each row of kPassInputs, the line that gave its text, or 0.
    std::array<int, kPassInputCount> lines{};
    // The line that gave the mesh density (mesh=RxS), or 0.
    int meshLine = 0;

    int LineOf(const PassInput& input) const;
    bool Has(const PassInput& input) const { return LineOf(input) != 0; }
};

// Either the texts, or the one-line message why the file was refused
// ("torus.lps:3: unknown name 'fq'").
struct SurfaceReadResult {
    std::optional<SurfaceTexts> texts;
    std::string error;
};

// Reads a surface file's bytes. fileName only goes into messages.
SurfaceReadResult ParseSurfaceFile(std::string_view bytes, std::string_view fileName);

// Reads the file at path, or says why it cannot.
SurfaceReadResult ReadSurfaceFile(const std::string& path);

// Reads at most maxBytes from the start of the regular file at path into
// bytes. Returns an empty string, or why the file cannot be read, as
// ReadSurfaceFile says it ("torus.lps: cannot read: Is a directory").
std::string ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

// The bytes of a surface file holding the fourteen texts, the look and the
// scene's other surfaces. Returns nothing and
// sets error when a text cannot be written (a line end or another control
// character in it, or invalid UTF-8), or when the file would be larger than
// a reader accepts.
std::optional<std::string> SurfaceFileBytes(const PassInputs& inputs, std::string& error);

// Writes the texts to path: into a new file in the same folder, flushed to
// the disk, that then replaces path. Returns an empty string, or why the
// file was not written; then path is as it was and no other file is left.
std::string WriteSurfaceFile(const PassInputs& inputs, const std::string& path);
