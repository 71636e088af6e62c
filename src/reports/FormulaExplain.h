// Readable forms of what the formula engine makes of a formula, for
// linpersp-render --explain.
#pragma once

#include "formula/FormulaProgram.h"
#include "view/DrawingPass.h"

#include <string>
#include <string_view>

// The name of a function's code byte ("SIN", "ARCTAN", "FA", ...), "NEG" for
// unary minus, or null for any other byte.
const char* FormulaCodeName(std::uint8_t code);

// A token string item by item, separated by blanks: numbers as they stand,
// variables by their letter, the constant pi as PI, code bytes by name.
//   "\xC8(R)*(4+2*\xC9(S))"  ->  "SIN ( R ) * ( 4 + 2 * COS ( S ) )"
std::string TokenStringText(std::string_view tokens);

// A program item by item up to its end marker, separated by blanks: numbers
// in their shortest form that reads back to the same double, variables by
// their letter, operators as themselves, NEG and functions by name.
//   "R SIN 4 2 S COS * + *"
std::string ProgramText(const TFormulaProgram& program);

// What --explain prints for one formula: its letter ('x', 'y' or 'z') and
// text, then the token string and the program, or the engine's message in
// place of what could not be made and a hint for a word or sign the language
// does not know. Ends with a newline.
std::string ExplainFormula(char letter, std::string_view formula);

// What --explain prints before the pass: the three formulas of the one
// surface, or in a scene of several each shown surface's under a line
// with its name ("surface 2:").
std::string ExplainSurfaces(const PassInputs& inputs);

// The line --explain prints after the pass: where and why it stopped, or
// that it finished. compileFailure is the letter of the first formula that
// does not compile, or 0. surface names the surface at fault in a scene of
// several ("stopped in formula x of surface 2 at ..."), empty to name none.
// Ends with a newline.
std::string ExplainOutcome(const PassResult& result, char compileFailure, const PassStats& stats,
                           const std::string& surface = {});

// The line --explain prints after an arithmetic fault ended the pass.
std::string ExplainFault(const std::string& text);

// The compiler's message for a formula that does not compile, with the reason
// added where the formula is well formed but beyond the engine's limits
// ("Chybny vyraz — too long: more than 255 items") or holds an invisible byte
// order mark. Other messages as they are.
std::string CompileMessage(std::string_view formula, const std::string& message);

// The letter of the first of the three formulas that does not compile, or 0.
char FirstCompileFailure(std::string_view x, std::string_view y, std::string_view z);

// The name of the surface whose formulas or limits the error of a pass
// (result.surface) is in, in a scene of several (reports/SceneNote.h);
// empty for a scene of one, for a pass that did not stop at an error, and
// for an error of the colour formula, which is the scene's.
std::string SurfaceAtFault(const PassInputs& inputs, const PassResult& result);
