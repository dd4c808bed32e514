/*
 * Holds what a piece of on-screen text shows as plain public fields on a component, so changing it
 * is a direct field write.
 */
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

namespace qb {

class Text : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float size = 36;           // in reference-canvas pixels
    Color color{1, 1, 1, 1};
    Align align = Align::Center;
    static constexpr std::string_view kKind = "text";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
