// Time per evaluation of compiled formulas, each beside the same formula
// written directly in C++. All walk the same grid of (r, s) values, which is
// only known at run time, so nothing can be folded.
//
// Two direct versions: "Direct" is the expression as the compiler optimises
// it, merging sin and cos of one argument into one sincos call and computing
// a repeated call once; "DirectEach" makes every call that the formula writes,
// as the evaluator does, by hiding from the compiler that two arguments are
// equal.
#include "formula/Formula.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSide = 64; // grid points per parameter

struct Grid {
    std::array<double, kSide * kSide> r;
    std::array<double, kSide * kSide> s;
    Grid() {
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                r[i * kSide + j] = 0.05 + 6.28 * i / kSide;
                s[i * kSide + j] = 3.14 + 3.14 * j / kSide;
            }
    }
};

const Grid& TheGrid() {
    static const Grid grid;
    return grid;
}

TFormulaProgram Compile(const char* formula) {
    TFormulaProgram program;
    std::string message;
    CompileFormula(formula, message, program);
    if (!message.empty()) {
        std::fprintf(stderr, "%s: %s\n", formula, message.c_str());
        std::abort();
    }
    return program;
}

void Formula(benchmark::State& state, const char* formula) {
    const TFormulaProgram program = Compile(formula);
    const Grid& grid = TheGrid();
    TFormulaVariables variables;
    std::string message;
    std::size_t i = 0;
    for (auto _ : state) {
        variables.R = grid.r[i];
        variables.S = grid.s[i];
        double v = EvalFormula(program, variables, message);
        benchmark::DoNotOptimize(v);
        i = (i + 1) % grid.r.size();
    }
    if (!message.empty()) state.SkipWithError(message.c_str());
}

template <class F> void Direct(benchmark::State& state, F f) {
    const Grid& grid = TheGrid();
    std::size_t i = 0;
    for (auto _ : state) {
        double v = f(grid.r[i], grid.s[i]);
        benchmark::DoNotOptimize(v);
        i = (i + 1) % grid.r.size();
    }
}

// The argument as it is, or as a value the compiler cannot prove equal to any other.
inline double Same(double v) {
    return v;
}
inline double Fresh(double v) {
    asm volatile("" : "+x"(v));
    return v;
}

// Each formula once as text and once as C++, the C++ with a hook on every
// argument of a function.
#define FORMULA_CASE(name, text, expression)                                                       \
    double name##Same(double r, double s) {                                                        \
        constexpr auto A = Same;                                                                   \
        (void)r, (void)s;                                                                          \
        return expression;                                                                         \
    }                                                                                              \
    double name##Each(double r, double s) {                                                        \
        constexpr auto A = Fresh;                                                                  \
        (void)r, (void)s;                                                                          \
        return expression;                                                                         \
    }                                                                                              \
    BENCHMARK_CAPTURE(Formula, name, text);                                                        \
    BENCHMARK_CAPTURE(Direct, name, name##Same);                                                   \
    BENCHMARK_CAPTURE(DirectEach, name, name##Each)

// For the third benchmark name of each case.
template <class F> void DirectEach(benchmark::State& state, F f) {
    Direct(state, f);
}

using std::atan, std::cos, std::exp, std::fabs, std::pow, std::sin, std::sqrt;

// The three default formulas: the lower half of a torus.
FORMULA_CASE(torus_x, "sin(r)*(4+2*cos(s))", sin(A(r)) * (4 + 2 * cos(A(s))));
FORMULA_CASE(torus_y, "cos(r)*(4+2*cos(s))", cos(A(r)) * (4 + 2 * cos(A(s))));
FORMULA_CASE(torus_z, "2*sin(s)", 2 * sin(A(s)));

// A heavier surface, a twisted band.
FORMULA_CASE(band_x, "(2+cos(s/2)*sin(r)-sin(s/2)*sin(2*r))*cos(r)",
             (2 + cos(A(s / 2)) * sin(A(r)) - sin(A(s / 2)) * sin(A(2 * r))) * cos(A(r)));
FORMULA_CASE(band_y, "(2+cos(s/2)*sin(r)-sin(s/2)*sin(2*r))*sin(r)",
             (2 + cos(A(s / 2)) * sin(A(r)) - sin(A(s / 2)) * sin(A(2 * r))) * sin(A(r)));
FORMULA_CASE(band_z, "sin(s/2)*sin(r)+cos(s/2)*sin(2*r)",
             sin(A(s / 2)) * sin(A(r)) + cos(A(s / 2)) * sin(A(2 * r)));

// Integral powers, a root, the exponential, the arc tangent and the absolute value.
FORMULA_CASE(mixed, "sqrt(abs(r^3-2*s^2))+exp(-r/4)*arctan(s)*r^2",
             sqrt(A(fabs(A(r* r* r - 2 * (s * s))))) + exp(A(-(r / 4))) * atan(A(s)) * (r * r));

// A real power: e^(y ln x) in long double, against the library's pow.
FORMULA_CASE(real_power, "(1+r)^1.5", pow(A(1 + r), 1.5));

} // namespace

BENCHMARK_MAIN();
