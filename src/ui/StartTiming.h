// Opt-in timing of the Start button for measurements: with LINPERSP_TIMING
// set in the environment, the program writes a line "linpersp-timing WHAT
// NANOSECONDS" on standard error, the time read from the monotonic clock.
#pragma once

void ReportTiming(const char* what);
