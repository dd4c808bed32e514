/*
 * Holds a view's angle and background color as plain public data, with no check on values written
 * to them.
 */
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace qb {

class Camera : public Component {
public:
    float fieldOfView = 60;   // vertical, degrees
    Color background{0.55f, 0.75f, 0.95f, 1};
    static constexpr std::string_view kKind = "camera";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
