// The classic pass's shortcuts.
#pragma once

// Shortcuts that never change the picture, and can be turned off to show it.
struct PassTuning {
    bool reusePoints = true;     // reuse the points of earlier layers
    bool skipEmptyLayers = true; // pass over layers that draw nothing
};
