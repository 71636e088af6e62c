#include "view/PassSetup.h"

#include "core/NumberText.h"
#include "view/Draw3D.h"
#include "view/GridSteps.h"
#include "view/PassColor.h"
#include "view/PassHost.h"

#include <utility>

ViewAngles ReadPassInputs(TDraw3D& draw, const PassInputs& inputs) {
    draw.WinX1 = ReadNumber(inputs.X1);
    draw.WinX2 = ReadNumber(inputs.X2);
    draw.WinY1 = ReadNumber(inputs.Y1);
    draw.WinY2 = ReadNumber(inputs.Y2);
    draw.ParR.Lo = ReadNumber(inputs.R1);
    draw.ParR.Hi = ReadNumber(inputs.R2);
    draw.ParS.Lo = ReadNumber(inputs.S1);
    draw.ParS.Hi = ReadNumber(inputs.S2);
    ViewAngles angles;
    angles.alpha = ReadNumber(inputs.Alfa);
    angles.beta = ReadNumber(inputs.Beta);
    draw.Dist = ReadNumber(inputs.D);
    draw.VarK = inputs.settings.k.value;
    draw.VarN = inputs.settings.n.value;
    draw.VarT = inputs.settings.t.value;
    return angles;
}

bool CompileSurfaceFormulas(const TDraw3D& draw, const PassInputs& inputs, TFormulaProgram& x,
                            TFormulaProgram& y, TFormulaProgram& z, std::string& message) {
    for (const auto& [text, program] :
         {std::pair{&inputs.RovX, &x}, std::pair{&inputs.RovY, &y}, std::pair{&inputs.RovZ, &z}}) {
        draw.CompileFormula(*text, message, *program);
        if (!message.empty()) return false;
    }
    return true;
}

void PrepareDrawState(TDraw3D& draw, PassHost& host, const ViewAngles& angles,
                      const MeshDensity& mesh) {
    host.ShowView();
    draw.ClearImage(PassColor::Background);
    draw.SetWindow(draw.WinX1, draw.WinX2, draw.WinY1, draw.WinY2);
    draw.SetCamera(angles.alpha, angles.beta, draw.Dist);
    SetGridSteps(draw, mesh);
}
