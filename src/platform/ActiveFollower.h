#pragma once
// Keeps an object's own active switch equal to another object's (or its opposite), so that
// scene data can show a thing exactly where another is shown: a start button only in the
// levels it belongs to. It follows switches made through the engine, from the moment the scene
// is built; a follower's own followers are not moved along with it.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <string_view>

namespace qb {

class ActiveFollower : public Component {
public:
    SceneObject source;
    bool invert = false;   // active exactly while the source is not
    static constexpr std::string_view kKind = "follow";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
