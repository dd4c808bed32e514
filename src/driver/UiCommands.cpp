/*
 * Lets the driver invoke an operation by name, press a button by reference and list the buttons
 * that can be clicked. call passes the canvas by and goes straight to the class's live instance,
 * while press is refused unless the UI reports the object as clickable. On a refusal the helpers
 * work out the reason, so that the error can name it.
 */
#include "driver/UiCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"
#include "driver/Lookup.h"

#include "engine/Engine.h"
#include "engine/InQuotes.h"

#include "platform/Text.h"
#include "platform/Ui.h"

namespace qb {
namespace {

// The qb:: is needed because this overload hides the one for strings inside the unnamed namespace.
std::string inQuotes(const SceneObject& object) { return qb::inQuotes(object.name()); }

// What a click at the button's centre reaches first from the top: another button, or a
// blocking panel. Mirrors the hit test, to name the culprit.
std::string coveringName(Engine& engine, ObjectId button) {
    Vec2 center = engine.ui().rectOf(button).center();
    auto order = engine.ui().drawOrder();
    // Reverse draw order goes from the top down. The loop ends at the button itself, since what is
    // drawn before it cannot cover it.
    for (auto it = order.rbegin(); it != order.rend() && it->id != button; ++it) {
        if (!it->rect.contains(center)) continue;
        SceneObject above(it->id);
        auto* rect = above.tryGet<UiRect>();
        if (above.has<Button>() || (rect && rect->blocking)) return inQuotes(above);
    }
    return "another panel";
}

// Passes at once when the UI calls the object clickable; the rest only finds the reason for the
// error. The order matters: being covered is what remains after a missing button, a hidden object,
// a disabled button and an empty rectangle are ruled out.
void requireClickable(Engine& engine, SceneObject object) {
    if (engine.ui().clickable(object.id())) return;
    auto* button = object.tryGet<Button>();
    if (!button) throw DriverError(inQuotes(object) + " has no button");
    if (!object.activeInHierarchy()) throw DriverError(inQuotes(object) + " is not visible");
    if (!button->interactable) throw DriverError(inQuotes(object) + " is not interactable");
    CanvasRect rect = engine.ui().rectOf(object.id());
    if (!object.has<UiRect>() || rect.width <= 0 || rect.height <= 0) {
        throw DriverError(inQuotes(object) + " takes no room on the canvas");
    }
    throw DriverError(inQuotes(object) + " is covered by " + coveringName(engine, object.id()));
}

// The text a player reads on the button: its own, else its first descendant's.
void label(Engine& engine, ObjectId button, Answer& out) {
    const Text* found = nullptr;
    // The walk goes on after a match, so the test on found is what keeps the first text.
    engine.world().walk(button, [&](ObjectId id) {
        if (!found) found = SceneObject(id).tryGet<Text>();
    });
    if (found) out.value(found->text);
    else out.null();
}

void boundCalls(const Button& button, Answer& out) {
    out.openList();
    for (const Binding& binding : button.onClick) {
        // Class Shop, operation buy and argument 3 give "Shop.buy 3", the same words that call
        // takes; without an argument it is just "Shop.buy".
        std::string call = binding.className + "." + binding.operation;
        if (binding.argument) call.append(" ").append(std::to_string(*binding.argument));
        out.value(call);
    }
    out.closeList();
}

} // namespace

void addUiCommands(DriverCommands& commands, Engine& engine) {
    commands.add("call", "call CLASS.OP [INT]", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1, 2);
        Lookup lookup(engine);
        auto [owner, name] = lookup.refs.member(args.word(0));
        const OperationInfo* operation = owner.operation(name);
        const std::string full = owner.name + "." + std::string(name);
        if (!operation) throw DriverError(owner.name + " has no operation '" + std::string(name) + "'");
        if (!operation->def.isPublic) throw DriverError(full + " is private");
        // expectCount let one or two words through, and only the operation tells which number is
        // right.
        if (operation->takesInt && args.size() != 2) throw DriverError(full + " needs an integer argument");
        if (!operation->takesInt && args.size() != 1) throw DriverError(full + " takes no argument");
        const int argument = operation->takesInt ? args.int32(1) : 0;
        // The instance is looked for last, so a mistake in the command itself is reported even
        // when no instance is live.
        engine.invoke(lookup.refs.requireInstance(owner), *operation, argument);
    });
    commands.add("press", "press REF", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        SceneObject object = Lookup(engine).refs.resolve(args.word(0));
        requireClickable(engine, object);
        engine.press(object.id());
    });
    commands.add("buttons", "buttons", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.key("buttons").openList();
        for (ObjectId id : engine.ui().clickableButtons()) {
            SceneObject object(id);
            answer.openObject().add("id", id.serial).add("name", object.name());
            // key returns the answer, so the helper writes its value right behind the key.
            label(engine, id, answer.key("label"));
            boundCalls(object.get<Button>(), answer.key("calls"));
            answer.closeObject();
        }
        answer.closeList();
    });
}

} // namespace qb
