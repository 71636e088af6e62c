// Turning and zooming the view by hand: the arithmetic from mouse and keys to
// new angles, distance and picture window, and the short texts they are
// written back as. Nothing here draws; the texts go into the control panel's
// edits, and the picture is drawn from them as Start would draw it.
#pragma once

#include <string>

// Half a degree of turn for every pixel the mouse is dragged.
inline constexpr double kDegreesPerPixel = 0.5;
// One press of an arrow key.
inline constexpr double kDegreesPerKey = 5.0;
// One notch of the wheel scales the picture window (and the distance) by this.
inline constexpr double kZoomPerNotch = 1.25;
// What the wheel reports for one notch.
inline constexpr int kWheelNotch = 120;

// The horizontal (alfa) and vertical (beta) angle, in degrees.
struct ViewAngles {
    double alfa = 0.0;
    double beta = 0.0;
};

// The angles after dragging by (dx, dy) pixels from where the drag began
// (right and down positive). The surface follows the mouse: dragging right
// turns the eye the other way round the vertical axis, dragging down raises
// it. The horizontal angle is kept in [0, 360), the vertical one in
// [-90, 90], both rounded to two decimals as their texts will show them.
ViewAngles TurnedAngles(ViewAngles start, double dx, double dy);

// An angle as a short text: whole, or with at most two decimals ("47.5").
std::string FormatAngle(double degrees);

// The picture window's bounds: left, right, bottom, top.
struct PictureWindow {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// The window scaled by factor about the picture point under pixel (column,
// row) of a width x height picture, so that this point stays where it is.
// A factor below 1 zooms in. Faults on arithmetic beyond the range of a
// double, like every reading of the bounds.
PictureWindow ZoomedWindow(const PictureWindow& window, double column, double row, int width,
                           int height, double factor);

// The factor for a wheel turn of angleDelta (positive away from the user,
// which zooms in: the window gets smaller).
double WheelFactor(int angleDelta);

// A bound as a short text that keeps it to a hundredth of a pixel of
// pixelSize picture units, or the shortest text that reads back to it
// exactly when that is shorter.
std::string FormatBound(double value, double pixelSize);

// A distance as a short text, to about five significant digits.
std::string FormatDistance(double value);
