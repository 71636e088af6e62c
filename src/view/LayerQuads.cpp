#include "view/LayerQuads.h"

#include <algorithm>

void LayerQuads::Collect(const EmptyLayers& depths, double level, double band) {
    listed_.clear();
    cursor_ = 0;
    depths.ForEachNear(level, band, [&](std::uint32_t index) { listed_.push_back(index); });
    std::sort(listed_.begin(), listed_.end());
}

// The sweep asks in grid order, so the cursor only moves forward.
std::size_t LayerQuads::NextFrom(std::size_t index) {
    while (cursor_ < listed_.size() && listed_[cursor_] < index)
        ++cursor_;
    return cursor_ < listed_.size() ? listed_[cursor_] : kNone;
}
