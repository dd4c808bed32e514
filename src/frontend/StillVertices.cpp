#include "frontend/StillVertices.h"

#include <algorithm>

namespace qb {

std::uint32_t StillVertices::take(std::uint32_t size) {
    if (auto found = free_.find(size); found != free_.end() && !found->second.empty()) {
        const std::uint32_t first = found->second.back();
        found->second.pop_back();
        return first;
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.resize(vertices_.size() + size);
    changed_.grown = true;
    return first;
}

void StillVertices::giveBack(std::uint32_t first, std::uint32_t size) { free_[size].push_back(first); }

BakedVertex* StillVertices::write(std::uint32_t first, std::uint32_t size) {
    if (!changed_.grown) {
        if (changed_.first == changed_.end) {
            changed_.first = first, changed_.end = first + size;
        } else {
            changed_.first = std::min(changed_.first, first);
            changed_.end = std::max(changed_.end, first + size);
        }
    }
    return vertices_.data() + first;
}

StillVertices::Changed StillVertices::takeChanged() {
    Changed out = changed_;
    changed_ = {};
    return out;
}

} // namespace qb
