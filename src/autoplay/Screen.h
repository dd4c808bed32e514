#pragma once
// The buttons a player can click now, known by what is written on them, and clicks on them
// through the same road as the mouse: a point on the canvas.
#include "platform/ObjectId.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {
class Engine;
}

namespace qb::autoplay {

struct ShownButton {
    ObjectId id;
    std::string label;   // the text on it or on its first part with a text; empty without one
};

class Screen {
public:
    explicit Screen(Engine& engine) : engine_(engine) {}

    // Looks again at what can be clicked.
    void refresh();
    const std::vector<ShownButton>& buttons() const { return buttons_; }
    bool shows(std::string_view label) const { return find(label).has_value(); }
    std::optional<ObjectId> find(std::string_view label) const;
    // Clicks the middle of the button with that label; false when none is shown.
    bool click(std::string_view label);
    // Reads the text of a shown object by its path from a root ("HUD/Timer/Seconds").
    std::optional<std::string> text(std::string_view path) const;

private:
    Engine& engine_;
    std::vector<ShownButton> buttons_;
};

} // namespace qb::autoplay
