#pragma once
// How an object looks: a compound of low-poly shapes, or a named model from the model library.
// Headless it is only kept; the front end draws it.
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace qb {

struct Shape {
    enum class Kind { Box, Cylinder, Sphere, Cone, Wedge, Plane };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset;
    Vec3 euler;
    Color color{0.8f, 0.8f, 0.8f, 1};
};

class Look : public Component {
public:
    std::vector<Shape> shapes;
    std::string model;   // expanded into shapes at load when set
    static constexpr std::string_view kKind = "look";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
