#pragma once
// Sounds and particle bursts that started, in the order they started, for the window to play.
// Audio sources and particle systems add to it when they play; the window takes what came in
// once a frame. Nobody listens without a window, and then nothing is kept.
#include "platform/Math.h"
#include "platform/ObjectId.h"
#include "platform/ParticleSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

struct SoundEvent {
    enum class Kind { Start, StopLoop };
    Kind kind = Kind::Start;
    ObjectId object;
    std::uint32_t source = 0;   // which audio source of the object, counted among its sources
    std::string clip;           // Start: what plays
    bool loop = false;          // Start: it runs until its source stops
    bool created = false;       // Start: its source plays as its object comes alive
};

// A particle system's play, with the system as it stood then.
struct BurstEvent {
    ObjectId object;
    Color color;
    float duration = 0;
    ParticleSystem::Style style = ParticleSystem::Style::Sparks;
    float width = 0;
    bool loop = false;
    int play = 0;   // the system's count of plays, this one included
};

class PlaybackQueue {
public:
    void setListening(bool listening);
    bool listening() const { return listening_; }

    // While set, the starts added come from sources that play as their objects come alive.
    void setCreating(bool creating) { creating_ = creating; }
    void add(SoundEvent event);
    void add(BurstEvent event);

    // What came in since the last take, oldest first; the queue is empty afterwards.
    std::vector<SoundEvent> takeSounds();
    std::vector<BurstEvent> takeBursts();

private:
    bool listening_ = false;
    bool creating_ = false;
    std::vector<SoundEvent> sounds_;
    std::vector<BurstEvent> bursts_;
};

} // namespace qb
