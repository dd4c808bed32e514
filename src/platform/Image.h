#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

namespace qb {

// A flat image of the user interface; `fill` shows a share of it (bars).
class Image : public Component {
public:
    enum class Shape { Rect, Rounded, Circle, Icon };
    Color color{1, 1, 1, 1};
    Shape shape = Shape::Rect;
    std::string icon;          // a named icon drawn on the image (play, pause, lock, coin...)

    float fill() const { return fill_; }
    void setFill(float amount);   // clamped to 0..1
    static constexpr std::string_view kKind = "image";
    std::string_view kindName() const override { return kKind; }

private:
    float fill_ = 1;
};

} // namespace qb
