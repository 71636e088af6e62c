// The camera of one drawing pass: eye, view direction and the images of the
// three space axes on the picture plane, from two angles and a distance.
#pragma once

#include "core/Types.h"

// Output fields of the camera setup.
struct CameraFields {
    TVec3& Eye;
    TVec3& ViewDir;
    TVec2& AxisImgX;
    TVec2& AxisImgY;
    TVec2& AxisImgZ;
};

// alpha, beta in degrees, D the distance of the eye from the origin. The true
// central projection for every finite alpha (whole turns make no difference)
// and every beta; from -90 to 90 the eye goes from straight below to straight
// above, and beyond 90 it goes on over the top, the picture upside down.
// Never faults.
void SetCameraFields(CameraFields out, double alpha, double beta, double D);
