#pragma once
// How an object looks: a compound of low-poly shapes, or a named model from the model library.
// Headless it is only kept; the front end draws it.
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstddef>
#include <memory>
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

// A look's shapes, read-only. The looks that show the same model share the model's one list, so
// a field of patches holds it once rather than once per patch.
class ShapeList {
public:
    ShapeList() = default;
    ShapeList(std::vector<Shape> shapes) : shapes_(std::make_shared<const std::vector<Shape>>(std::move(shapes))) {}
    ShapeList(std::shared_ptr<const std::vector<Shape>> shared) : shapes_(std::move(shared)) {}

    std::size_t size() const { return shapes_ ? shapes_->size() : 0; }
    bool empty() const { return size() == 0; }
    const Shape& operator[](std::size_t index) const { return (*shapes_)[index]; }
    const Shape* begin() const { return shapes_ ? shapes_->data() : nullptr; }
    const Shape* end() const { return begin() + size(); }

private:
    std::shared_ptr<const std::vector<Shape>> shapes_;
};

// A model's shapes with what goes with them.
struct Model {
    ShapeList shapes;
    bool shadow = false;   // casts a soft shadow on the ground under it
};

class Look : public Component {
public:
    ShapeList shapes;
    std::string model;     // expanded into shapes at load when set
    bool shadow = false;   // from the model
    float spin = 0;        // degrees a second it turns about its object's up axis as drawn; the pose stays
    static constexpr std::string_view kKind = "look";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
