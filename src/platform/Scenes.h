#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace qb {

// A background scene load in progress; it replaces the current scene when done.
class SceneLoad {
public:
    struct State {
        std::string scene;
        int framesLeft = 0;
        bool done = false;
    };
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<const State> state) : state_(std::move(state)) {}
    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done; }
    const std::string& scene() const;

private:
    std::shared_ptr<const State> state_;
};

namespace Scenes {

// Replaces the current scene at the end of this frame; kept objects survive.
void load(std::string_view name);
// Builds the scene over the next frames, then replaces the current one.
SceneLoad loadInBackground(std::string_view name);
const std::string& current();

} // namespace Scenes
} // namespace qb
