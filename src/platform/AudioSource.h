#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

// Plays named clips from the game's sound library. Each start and each stop is queued for
// the window; a source on a hidden object stays silent. Its sounds end with
// its object.
class AudioSource : public Component {
public:
    float volume = 1;
    std::string clip;          // what play() plays
    bool loop = false;
    bool playOnCreate = false;

    void play();
    void playOneShot(const std::string& clip);
    void stop();
    bool playing() const { return playing_; }
    // Every clip started on this source, in order (for tests and the driver).
    const std::vector<std::string>& played() const { return played_; }
    static constexpr std::string_view kKind = "audio";
    std::string_view kindName() const override { return kKind; }

private:
    std::uint32_t sourceIndex() const;
    void announce(const std::string& started, bool looping);

    bool playing_ = false;
    std::vector<std::string> played_;
};

} // namespace qb
