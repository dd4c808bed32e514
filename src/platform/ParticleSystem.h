#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace qb {

// Each play on a shown object is queued for the window, which throws the particles: all at once
// for a burst, or on and on while the object stays shown for a looping system.
class ParticleSystem : public Component {
public:
    // How the particles look and fly.
    enum class Style { Sparks, Confetti, Dust, Seeds, Spray };
    Color color{1, 1, 0.4f, 1};
    float duration = 1.5f;     // how long each particle lives
    Style style = Style::Sparks;
    float width = 0;           // metres along its object's x that the particles come from
    bool loop = false;         // keeps throwing while its object is shown
    bool playOnCreate = false; // plays as its object comes alive
    void play();   // from the start
    int timesPlayed() const { return timesPlayed_; }
    static constexpr std::string_view kKind = "particles";
    std::string_view kindName() const override { return kKind; }

private:
    int timesPlayed_ = 0;
};

} // namespace qb
