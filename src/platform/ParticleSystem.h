#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace qb {

// Each play on a shown object is queued for the window as one burst.
class ParticleSystem : public Component {
public:
    Color color{1, 1, 0.4f, 1};
    float duration = 1.5f;
    void play();   // from the start
    int timesPlayed() const { return timesPlayed_; }
    static constexpr std::string_view kKind = "particles";
    std::string_view kindName() const override { return kKind; }

private:
    int timesPlayed_ = 0;
};

} // namespace qb
