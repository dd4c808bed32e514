#pragma once
#include "platform/Component.h"

#include <string>
#include <vector>

namespace qb {

// Plays animation states by name.
class Animator : public Component {
public:
    std::vector<std::string> states;   // known states; empty accepts any
    void play(const std::string& state);
    const std::string& state() const { return state_; }
    void setInitialState(std::string state) { state_ = std::move(state); }
    static constexpr std::string_view kKind = "animator";
    std::string_view kindName() const override { return kKind; }

private:
    std::string state_;
};

// Plays animation clips by name, without states.
class LegacyAnimation : public Component {
public:
    void play(const std::string& clip);
    const std::string& lastClip() const { return lastClip_; }
    static constexpr std::string_view kKind = "animation";
    std::string_view kindName() const override { return kKind; }

private:
    std::string lastClip_;
};

} // namespace qb
