/*
 * Finds objects by serial through a map filled by walking the world's roots on first use.
 */
#include "driver/ObjectIndex.h"

#include "engine/World.h"

namespace qb {

SceneObject ObjectIndex::find(std::uint64_t serial) {
    if (!bySerial_) {
        bySerial_.emplace();
        for (ObjectId root : world_.roots()) {
            world_.walk(root, [&](ObjectId id) { bySerial_->emplace(id.serial, id); });
        }
    }
    auto it = bySerial_->find(serial);
    // An object may have died since the map was filled, so a hit still needs the alive check.
    if (it == bySerial_->end() || !world_.alive(it->second)) return {};
    return SceneObject(it->second);
}

} // namespace qb
