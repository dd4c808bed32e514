/*
 * Buffers sound and burst events between the systems that start them and the window that takes
 * them.
 */
#include "engine/PlaybackQueue.h"

#include <utility>

namespace qb {

void PlaybackQueue::setListening(bool listening) {
    listening_ = listening;
    if (listening_) return;
    // Events not yet taken are dropped when listening stops.
    sounds_.clear();
    bursts_.clear();
}

void PlaybackQueue::add(SoundEvent event) {
    // Overwrites whatever the caller set; a StopLoop event is never marked as created.
    event.created = creating_ && event.kind == SoundEvent::Kind::Start;
    if (listening_) sounds_.push_back(std::move(event));
}

void PlaybackQueue::add(BurstEvent event) {
    if (listening_) bursts_.push_back(event);
}

std::vector<SoundEvent> PlaybackQueue::takeSounds() { return std::exchange(sounds_, {}); }

std::vector<BurstEvent> PlaybackQueue::takeBursts() { return std::exchange(bursts_, {}); }

} // namespace qb
