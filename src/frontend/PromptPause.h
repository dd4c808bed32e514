#pragma once
// While the quit question is up the game stands still and silent, as it does without focus;
// taking the question away gives back the clock and the sound it found.
#include <optional>

namespace qb {

class Engine;

class PromptPause {
public:
    explicit PromptPause(Engine& engine) : engine_(engine) {}

    // Called after every input event: holds the game while the prompt is shown (again, if focus
    // coming back let it go on), and lets it go once the prompt is gone.
    void follow(bool promptShown);

private:
    struct Found {
        float timeScale;
        bool audioPaused;
    };
    Engine& engine_;
    std::optional<Found> found_;
};

} // namespace qb
