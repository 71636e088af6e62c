// Opt-in timing of the Start button for measurements: with LINPERSP_TIMING
// set in the environment, the program writes a line "linpersp-timing WHAT
// NANOSECONDS CPU-NANOSECONDS" on standard error: the time read from the
// monotonic clock, and the processor time the program has used so far.
#pragma once

void ReportTiming(const char* what);
