/*
 * Registers the commands that report, search for and move scene objects, and that deliver trigger
 * contacts by hand. Commands that take a REF build a new Lookup each time, so no lookup state
 * carries over between lines. Words are read and references resolved before the engine is changed
 * or a contact delivered.
 */
#include "driver/ObjectCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"
#include "driver/Lookup.h"

#include "engine/Engine.h"

#include <cmath>
#include <limits>

namespace qb {
namespace {

// Narrows to float only after a range check: 1e39 is a finite double, so number() lets it through,
// but it is beyond the largest float and is refused here.
float coordinate(const CommandArgs& args, std::size_t index) {
    double value = args.number(index);
    if (std::abs(value) > std::numeric_limits<float>::max()) throw DriverError("'" + args.word(index) + "' is out of range");
    return static_cast<float>(value);
}

} // namespace

void addObjectCommands(DriverCommands& commands, Engine& engine) {
    commands.add("get", "get REF", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        Lookup lookup(engine);
        lookup.report.object(lookup.refs.resolve(args.word(0)), answer);
    });
    commands.add("field", "field CLASS.FIELD", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        Lookup lookup(engine);
        // Either argument may be evaluated first. If fieldValue throws after the key is written,
        // the dispatcher drops this answer and builds a refusal from scratch.
        lookup.report.value(lookup.refs.fieldValue(args.word(0)), answer.key("value"));
    });
    commands.add("find", "find TAG", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        World& world = engine.world();
        answer.key("ids").openList();
        for (ObjectId root : world.roots()) {
            world.walk(root, [&](ObjectId id) {
                // Lists serials, the same numbers `get` shows as "id". Objects not active in the
                // hierarchy are passed over, and a tag with no match gives an empty list, not an
                // error.
                if (*world.get(id).tag == args.word(0) && world.activeInHierarchy(id)) answer.value(id.serial);
            });
        }
        answer.closeList();
    });
    commands.add("move", "move REF X Y Z [YAW]", [&](const CommandArgs& args, Answer&) {
        args.expectCount(4, 5);
        Vec3 position{coordinate(args, 1), coordinate(args, 2), coordinate(args, 3)};
        std::optional<float> yaw;
        if (args.size() == 5) yaw = coordinate(args, 4);
        // Resolved after the coordinates are parsed and before the first setter, so a bad word
        // can't leave the object half moved.
        SceneObject object = Lookup(engine).refs.resolve(args.word(0));
        object.setPosition(position);
        // Without YAW the rotation stays as it is; with it, the x and z angles are set to 0.
        if (yaw) object.setEulerAngles({0, *yaw, 0});
    });
    commands.add("contact", "contact enter|stay|leave REF_A REF_B", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(3);
        constexpr TriggerKind kKinds[] = {TriggerKind::Enter, TriggerKind::Stay, TriggerKind::Leave};
        // The word list must keep the order of kKinds, since the position found is the index:
        // "stay" gives 1, TriggerKind::Stay.
        TriggerKind kind = kKinds[args.choice(0, {"enter", "stay", "leave"})];
        Lookup lookup(engine);
        SceneObject a = lookup.refs.resolve(args.word(1));
        SceneObject b = lookup.refs.resolve(args.word(2));
        answer.add("delivered", engine.deliverTrigger(kind, a.id(), b.id()));
    });
}

} // namespace qb
