// The fourteen texts a drawing pass reads, as typed into the control panel.
#pragma once

#include <string>

struct PassInputs {
    std::string X1 = "-7";   // picture window, left
    std::string X2 = "7";    // right
    std::string Y1 = "-6.5"; // bottom
    std::string Y2 = "7.5";  // top, as the bound completion last wrote it
    std::string R1 = "0";    // parameter limits
    std::string R2 = "6.28";
    std::string S1 = "3.14";
    std::string S2 = "6.28";
    std::string RovX = "sin(r)*(4+2*cos(s))"; // the formulas x(r,s), y(r,s), z(r,s)
    std::string RovY = "cos(r)*(4+2*cos(s))";
    std::string RovZ = "2*sin(s)";
    std::string Alfa = "30"; // horizontal angle, degrees
    std::string Beta = "25"; // vertical angle, degrees
    std::string D = "15";    // distance of the eye from the origin
};

class TDraw3D;

// Completes the top bound of the picture window so that it has the
// proportions of a view of width x height pixels: reads the three other
// bounds into the drawing state, stores height * (x2 - x1) / width + y1 as
// the top bound and returns it written with two decimals, as the control
// panel shows it.
std::string CompleteTopBound(TDraw3D& draw, const std::string& x1, const std::string& x2,
                             const std::string& y1, int width, int height);
