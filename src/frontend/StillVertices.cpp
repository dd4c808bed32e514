/*
 * Hands out blocks of one growing array, reusing a returned block only for a request of exactly
 * its size.
 */
#include "frontend/StillVertices.h"

namespace qb {

std::uint32_t StillVertices::take(std::uint32_t size) {
    if (auto found = free_.find(size); found != free_.end() && !found->second.empty()) {
        const std::uint32_t first = found->second.back();
        found->second.pop_back();
        return first;
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    // Growing may move the array, so pointers from write() must not be kept across this.
    vertices_.resize(vertices_.size() + size);
    return first;
}

void StillVertices::giveBack(std::uint32_t first, std::uint32_t size) { free_[size].push_back(first); }

} // namespace qb
