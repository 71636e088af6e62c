// The camera of one drawing pass: eye, view direction and the images of the
// three space axes on the picture plane, from two angles and a distance.
#pragma once

#include "core/Types.h"

// Output fields of the camera setup, written in the order the construction
// computes them; after a fault the fields stored before it keep their values.
struct CameraFields {
    TVec3& Eye;
    TVec3& ViewDir;
    TVec2& AxisImgX;
    TVec2& AxisImgY;
    TVec2& AxisImgZ;
};

// alpha, beta in degrees, D the distance of the eye from the origin.
void SetCameraFields(CameraFields out, double alpha, double beta, double D);
