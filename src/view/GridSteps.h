// The parameter grid's steps and the spacing of the depth layers, in one
// place for every way of drawing the surface.
//
// r and s move over their ranges in steps of the mesh density's fraction of
// the span (MeshStepR, MeshStepS); the layers lie two r steps apart in depth,
// the r step being used there as a distance.
#pragma once

#include "core/FloatFault.h"
#include "view/Draw3D.h"
#include "view/DrawSettings.h"

// Sets ParR.Step and ParS.Step from the limits in the drawing state.
inline void SetGridSteps(TDraw3D& draw, const MeshDensity& mesh) {
    draw.ParR.Step = CheckFinite(MeshStepR(CheckFinite(draw.ParR.Hi - draw.ParR.Lo), mesh.r));
    draw.ParS.Step = CheckFinite(MeshStepS(CheckFinite(draw.ParS.Hi - draw.ParS.Lo), mesh.s));
}

// The distance in depth between two layers, and the reach of the band test:
// a quad belongs to a layer when its corner A lies strictly nearer than this.
inline double LayerSpacing(const TDraw3D& draw) {
    return CheckFinite(2 * draw.ParR.Step);
}
