/*
 * Turns the input texts into the drawing state and readies the picture for a pass. ReadPassInputs
 * has to run before PrepareDrawState, which takes the window, the distance and ColourBarRoom from
 * the state; the angles are handed over by the caller instead. CompileSurfaceFormulas writes only
 * to the caller's programs and message.
 */
#include "view/PassSetup.h"

#include "core/FloatFault.h"
#include "view/ColourBar.h"
#include "view/Draw3D.h"
#include "view/GridSteps.h"
#include "view/NumericInput.h"
#include "view/PassColor.h"
#include "view/PassHost.h"

#include <utility>

ViewAngles ReadPassInputs(TDraw3D& draw, const PassInputs& inputs) {
    draw.WinX1 = NumericInputValue(inputs.X1, inputs.settings);
    draw.WinX2 = NumericInputValue(inputs.X2, inputs.settings);
    draw.WinY1 = NumericInputValue(inputs.Y1, inputs.settings);
    draw.WinY2 = NumericInputValue(inputs.Y2, inputs.settings);
    draw.ParR.Lo = NumericInputValue(inputs.R1, inputs.settings);
    draw.ParR.Hi = NumericInputValue(inputs.R2, inputs.settings);
    draw.ParS.Lo = NumericInputValue(inputs.S1, inputs.settings);
    draw.ParS.Hi = NumericInputValue(inputs.S2, inputs.settings);
    ViewAngles angles;
    angles.alpha = NumericInputValue(inputs.Alfa, inputs.settings);
    angles.beta = NumericInputValue(inputs.Beta, inputs.settings);
    draw.Dist = NumericInputValue(inputs.D, inputs.settings);
    draw.SetProjection(inputs.settings.projection);
    draw.VarK = inputs.settings.k.value;
    draw.VarN = inputs.settings.n.value;
    draw.VarT = inputs.settings.t.value;
    draw.ColourBarRoom = inputs.settings.colour.Active() && inputs.settings.colour.bar;
    return angles;
}

bool CompileSurfaceFormulas(const TDraw3D& draw, const PassInputs& inputs, TFormulaProgram& x,
                            TFormulaProgram& y, TFormulaProgram& z, std::string& message) {
    for (const auto& [text, program] :
         {std::pair{&inputs.RovX, &x}, std::pair{&inputs.RovY, &y}, std::pair{&inputs.RovZ, &z}}) {
        draw.CompileFormula(*text, message, *program);
        // An empty message is the sign of success. When y fails, x has already been compiled and z
        // is left untouched.
        if (!message.empty()) return false;
    }
    return true;
}

void PrepareDrawState(TDraw3D& draw, PassHost& host, const ViewAngles& angles,
                      const MeshDensity& mesh) {
    host.ShowView();
    draw.ClearImage(PassColor::Background);
    const int width = draw.Surface.Width();
    const int band = draw.ColourBarRoom ? ColourBarBand(width, draw.Surface.Height()) : 0;
    if (band > 0) {
        // Half the band, turned from pixels into window units, moves both x bounds alike, so the
        // span and with it the scale stay the same. With bounds -7 and 7, width 500 and band 100
        // the shift is 14 * 50 / 500 = 1.4, giving -5.6 and 8.4. Dividing by 2.0 keeps the half
        // pixel of an odd band.
        const double shift = CheckFinite(draw.WinX2 - draw.WinX1) * (band / 2.0) / width;
        draw.SetWindow(draw.WinX1 + shift, draw.WinX2 + shift, draw.WinY1, draw.WinY2);
    } else {
        draw.SetWindow(draw.WinX1, draw.WinX2, draw.WinY1, draw.WinY2);
    }
    draw.SetCamera(angles.alpha, angles.beta, draw.Dist);
    SetGridSteps(draw, mesh);
}
