// Passes allocate their grids, quads and picture buffers afresh each time,
// a few megabytes at a time. By default the C library gives such blocks back
// to the system when they are freed, so the next pass takes every page anew
// (a page fault each), and with several threads drawing this costs more than
// the threads save. Called once at a program's start, before any thread.
#pragma once

// Keeps freed blocks below 32 MiB, and up to 128 MiB of free memory at the
// top of the heap, for the next pass. Larger blocks (the finest meshes)
// still go back to the system when freed.
void KeepFreedMemoryForReuse();
