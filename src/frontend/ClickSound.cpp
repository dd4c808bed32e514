#include "frontend/ClickSound.h"

#include "engine/Engine.h"

#include "platform/AudioSource.h"

namespace qb {
namespace {

constexpr std::string_view kEffectsRoot = "Audio", kEffectsSource = "SFX";

// The scene's effects source, found when a button goes down (a pass over the roots only).
AudioSource* effectsSource(World& world) {
    for (ObjectId root : world.roots()) {
        if (world.get(root).name != kEffectsRoot) continue;
        ObjectId found = world.findChild(root, kEffectsSource);
        if (!found.assigned()) continue;
        for (const auto& component : world.get(found).components) {
            if (auto* source = dynamic_cast<AudioSource*>(component.get())) return source;
        }
    }
    return nullptr;
}

} // namespace

void ClickSound::pressed(float effects) {
    if (AudioSource* source = effectsSource(engine_.world())) {
        source->playOneShot(source->clip.empty() ? kClip : source->clip);
        return;
    }
    if (effects > 0) mixer_.play(kOwn, clips_.clip(kClip).sound, effects, false);
}

} // namespace qb
