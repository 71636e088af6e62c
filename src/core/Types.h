// Plain value types shared by every part of the drawing engine.
#pragma once

#include <cstdint>

// A point or a vector in space (right-handed frame, z up).
struct TVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A point of the picture plane in picture units (u to the right, v upwards).
struct TVec2 {
    double u = 0.0;
    double v = 0.0;
};

// A pixel position: column and row, row 0 at the top.
struct TPixelPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One surface parameter, r or s: its current value, its limits and its step.
struct TParamRange {
    double Value = 0.0;
    double Lo = 0.0;
    double Hi = 0.0;
    double Step = 0.0;
};
