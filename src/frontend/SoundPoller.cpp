/*
 * Each poll walks the object tree from the roots and compares every audio source with what was
 * remembered of it, turning the differences into mixer calls: starts, ended loops and volume
 * changes. Sources are remembered by their object's serial and their position among that object's
 * audio sources. An entry without the current poll's number was not met on the walk, so its sounds
 * stop and it is dropped. Clip names become samples rendered once per recipe and shared.
 */
#include "frontend/SoundPoller.h"

#include "engine/World.h"

#include "platform/AudioSource.h"
#include "platform/Log.h"

namespace qb {

Samples ClipLibrary::samples(const std::string& clip) {
    ClipMatch match = matchClip(clip);
    if (match.fallback && reported_.insert(clip).second) {
        Log::error("No sound is made for clip '{0}'; it plays a blip", clip);
    }
    auto it = byRecipe_.find(match.recipe);
    if (it == byRecipe_.end()) {
        auto made = std::make_shared<const std::vector<float>>(renderRecipe(buildRecipe(match.recipe), sampleRate_));
        it = byRecipe_.emplace(std::string(match.recipe), std::move(made)).first;
    }
    return it->second;
}

void SoundPoller::listen(SoundKey key, const AudioSource& source) {
    Heard& heard = sources_[key];
    heard.frame = polls_;
    const auto& played = source.played();
    // Without this, a list that got shorter would make the unsigned subtraction below wrap round
    // to a huge count.
    if (played.size() < heard.played) heard.played = played.size();
    std::size_t first = heard.played;
    // With 10 clips listed and 3 heard, 7 are new, so `first` becomes 6 and clips 6 to 9 start.
    if (played.size() - first > kMaxNewPerFrame) first = played.size() - kMaxNewPerFrame;
    for (std::size_t i = first; i < played.size(); ++i) {
        const std::string& clip = played[i];
        bool loop = source.loop && clip == source.clip;
        if (loop) {
            mixer_.stopLoops(key);
            heard.looping = true;
        }
        mixer_.play(key, clips_.samples(clip), source.volume, loop);
    }
    heard.played = played.size();
    // Comes after the starts, so a loop begun and stopped between two polls also ends here.
    if (heard.looping && !source.playing()) {
        mixer_.stopLoops(key);
        heard.looping = false;
    }
    if (heard.volume != source.volume) {
        mixer_.setVolume(key, source.volume);
        heard.volume = source.volume;
    }
}

void SoundPoller::poll(const World& world, bool paused) {
    ++polls_;
    mixer_.setPaused(paused);
    // Inactive objects too: their sources keep their count of what was played.
    auto visit = [&](auto& self, ObjectId id) -> void {
        const ObjectRecord& record = world.get(id);
        std::uint32_t index = 0;
        for (const auto& component : record.components) {
            if (auto* source = dynamic_cast<const AudioSource*>(component.get())) listen({id.serial, index++}, *source);
        }
        for (ObjectId child : record.children) self(self, child);
    };
    for (ObjectId root : world.roots()) visit(visit, root);
    // Sources not seen this time belonged to destroyed objects.
    std::erase_if(sources_, [&](const auto& entry) {
        if (entry.second.frame == polls_) return false;
        mixer_.stop(entry.first);
        return true;
    });
}

} // namespace qb
