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
    std::string_view kindName() const override { return "animator"; }

private:
    std::string state_;
};

// Plays animation clips by name, without states.
class LegacyAnimation : public Component {
public:
    void play(const std::string& clip);
    const std::string& lastClip() const { return lastClip_; }
    std::string_view kindName() const override { return "animation"; }

private:
    std::string lastClip_;
};

} // namespace qb
