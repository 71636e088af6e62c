/*
 * Explains a failed pass in words and names the input texts to blame. Both public functions first
 * ask whether the message concerns a parameter's limits and only then look for a formula, so the
 * explanation and the fields agree. An error that fits neither gets at most the gloss of its
 * message, and no fields.
 */
#include "ui/PassErrorDetails.h"

#include "core/Messages.h"
#include "core/NumberText.h"
#include "formula/FormulaFault.h"
#include "formula/FormulaHints.h"
#include "reports/SceneNote.h"
#include "ui/InputMarks.h"

namespace {

struct Formula {
    char letter;
    std::string PassInputs::*text;
};
constexpr Formula kFormulas[] = {
    {'x', &PassInputs::RovX}, {'y', &PassInputs::RovY}, {'z', &PassInputs::RovZ}};

// The formula an error is about: the one whose evaluation stopped the pass,
// or the first that does not compile; none for other errors.
const Formula* FormulaAtFault(const PassResult& result, const PassInputs& inputs) {
    for (const Formula& f : kFormulas)
        if (result.formula == f.letter) return &f;
    // Without a letter from an evaluation, the formulas are checked in the order x, y, z, so if y
    // and z both fail to compile, y is the one reported.
    for (const Formula& f : kFormulas)
        if (!FindFormulaFault(inputs.*f.text).message.empty()) return &f;
    return nullptr;
}

// The parameter whose step or limits the message is about: 'r', 's' or 0.
char Parameter(const std::string& message) {
    // A depth step that is too small is put down to r, so its message leads to R1 and R2.
    if (message == PassMessage::RStepTooSmall || message == PassMessage::RLimitsReversed ||
        message == PassMessage::DepthStepTooSmall)
        return 'r';
    if (message == PassMessage::SStepTooSmall) return 's';
    return 0;
}

} // namespace

std::string PassErrorDetails(const PassResult& result, const PassInputs& scene) {
    // The error is in the surface at fault: its texts, and its name in a
    // scene of several.
    const PassInputs inputs = scene.OneSurface(result.surface);
    const std::string name = SurfaceNameInScene(scene, result.surface);
    const std::string of = name.empty() ? std::string() : " of " + name;
    std::string details;
    const std::string_view gloss = MessageGloss(result.message);
    if (!gloss.empty()) {
        details = gloss;
        // Capitalises an ASCII lower-case first letter by subtracting 32, so 'd' (100) becomes 'D'
        // (68); any other first byte stays. The check above guarantees that there is a first byte.
        details[0] =
            static_cast<char>(details[0] - ('a' <= details[0] && details[0] <= 'z' ? 32 : 0));
        details += ".\n";
    }
    if (const char parameter = Parameter(result.message)) {
        const bool r = parameter == 'r';
        details += std::string("In the limits of ") + parameter + of + ": from " +
                   (r ? inputs.R1 : inputs.S1) + " to " + (r ? inputs.R2 : inputs.S2) + ".";
    } else if (const Formula* f = FormulaAtFault(result, inputs)) {
        // The hint is for a formula that does not compile; one that stopped in evaluation gets its
        // r and s below instead.
        if (result.formula == 0)
            if (const std::string hint = FormulaHintFor(inputs.*f->text); !hint.empty())
                details += hint + ".\n";
        details += std::string("In ") + f->letter + "(r,s) = " + inputs.*f->text + of;
        if (result.formula != 0)
            details += ", at r = " + ShortestText(result.r) + ", s = " + ShortestText(result.s);
        details += ".";
    }
    // With neither limits nor a formula to add, the text would end in the gloss's newline, so
    // trailing newlines are removed; an empty text stays empty.
    while (!details.empty() && details.back() == '\n')
        details.pop_back();
    return details;
}

std::vector<std::string PassInputs::*> PassErrorFields(const PassResult& result,
                                                       const PassInputs& scene) {
    if (const char parameter = Parameter(result.message)) {
        if (parameter == 'r') return {&PassInputs::R1, &PassInputs::R2};
        return {&PassInputs::S1, &PassInputs::S2};
    }
    // The temporary from OneSurface is gone after this condition, but f points into the constant
    // table and not into it, so f->text can still be used.
    if (const Formula* f = FormulaAtFault(result, scene.OneSurface(result.surface)))
        return {f->text};
    return {};
}
