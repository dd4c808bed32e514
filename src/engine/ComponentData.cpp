/*
 * Turns the component entries of scene data into components on an object. collect merges the
 * layers into one entry for each kind, and attach picks the reader for that kind, which fills the
 * component from a table of property names and setters. Button bindings and a follower's source
 * name other objects, so their readers only push a late step, which the caller has to run with a
 * resolver once the objects exist. Bad data is reported through fail on the value concerned, and
 * the code after such a call relies on it not returning.
 */
#include "engine/ComponentData.h"

#include "engine/Engine.h"

#include "platform/ActiveFollower.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>

namespace qb {
namespace {

// One row of a component's table: a name in the data and what to do with its value. The setter is
// a plain function pointer, so the lambdas in the tables cannot capture anything.
template <class T>
struct Property {
    std::string_view name;
    void (*set)(T&, const SceneValue&);
};

// Goes by the properties in the entry, not by the table, so one that the data leaves out keeps the
// component's default. Setters run in the entry's order, so none may count on another having run
// before it.
template <class T>
std::unique_ptr<T> readProperties(const ComponentEntry& entry, std::span<const Property<T>> table) {
    auto component = std::make_unique<T>();
    for (const auto& item : entry.properties) {
        const auto& name = item.first;
        const auto& value = item.second;
        auto property = std::find_if(table.begin(), table.end(), [&](const Property<T>& p) { return p.name == name; });
        // An unknown name is an error instead of being skipped, so a misspelt property does not go
        // unnoticed.
        if (property == table.end()) value.fail("unknown property '" + name + "' of " + entry.kind);
        property->set(*component, value);
    }
    return component;
}

// For readers that need the raw value besides what the setter stored, to report a failure on it or
// to read it later. Null when the data leaves it out. The pointer leads into the entry, so a late
// step has to take a copy.
const SceneValue* findProperty(const ComponentEntry& entry, std::string_view name) {
    auto found = std::find_if(entry.properties.begin(), entry.properties.end(), [&](const auto& p) { return p.first == name; });
    return found == entry.properties.end() ? nullptr : &found->second;
}

// Enums are written by their lower-case names, in declaration order.
template <class E, std::size_t N>
E readEnum(const SceneValue& value, const std::string_view (&names)[N]) {
    std::string text = value.text();
    auto found = std::find(std::begin(names), std::end(names), text);
    if (found == std::end(names)) {
        std::string problem = "expected one of ";
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) problem += '|';
            problem += names[i];
        }
        value.fail(problem + ", not '" + text + "'");
    }
    // The position among the names becomes the enum's value: "cone" stands at position 3 of
    // kShapeKindNames and gives the Shape::Kind of value 3.
    return static_cast<E>(found - std::begin(names));
}

// Positions in these lists stand for enum values, so a name added or moved here without the same
// change in the enum would read as the wrong one.
constexpr std::string_view kAlignNames[] = {"left", "center", "right"};
constexpr std::string_view kImageShapeNames[] = {"rect", "rounded", "circle", "icon"};
constexpr std::string_view kShapeKindNames[] = {"box", "cylinder", "sphere", "cone", "wedge", "plane"};

// Keys are checked first, so a misspelt one is refused. Those left out keep the defaults of Shape.
Shape readShape(const SceneValue& value) {
    value.checkKeys({"kind", "size", "offset", "euler", "color"});
    Shape shape;
    if (auto kind = value.find("kind")) shape.kind = readEnum<Shape::Kind>(*kind, kShapeKindNames);
    if (auto size = value.find("size")) shape.size = size->vec3();
    if (auto offset = value.find("offset")) shape.offset = offset->vec3();
    if (auto euler = value.find("euler")) shape.euler = euler->vec3();
    if (auto color = value.find("color")) shape.color = color->color();
    return shape;
}

std::vector<std::string> readStrings(const SceneValue& value) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < value.size(); ++i) out.push_back(value.entry(i).text());
    return out;
}

constexpr Property<AudioSource> kAudio[] = {
    {"clip", [](AudioSource& c, const SceneValue& v) { c.clip = v.text(); }},
    {"volume", [](AudioSource& c, const SceneValue& v) { c.volume = v.number(); }},
    {"loop", [](AudioSource& c, const SceneValue& v) { c.loop = v.flag(); }},
    {"playOnCreate", [](AudioSource& c, const SceneValue& v) { c.playOnCreate = v.flag(); }},
};
// The property for the words goes by Text::kKind, the same string that names the component itself
// in kKinds.
constexpr Property<Text> kText[] = {
    {Text::kKind, [](Text& c, const SceneValue& v) { c.text = v.text(); }},
    {"size", [](Text& c, const SceneValue& v) { c.size = v.number(); }},
    {"color", [](Text& c, const SceneValue& v) { c.color = v.color(); }},
    {"align", [](Text& c, const SceneValue& v) { c.align = readEnum<Text::Align>(v, kAlignNames); }},
};
constexpr Property<Image> kImage[] = {
    {"color", [](Image& c, const SceneValue& v) { c.color = v.color(); }},
    {"fill", [](Image& c, const SceneValue& v) { c.setFill(v.number()); }},
    {"shape", [](Image& c, const SceneValue& v) { c.shape = readEnum<Image::Shape>(v, kImageShapeNames); }},
    {"icon", [](Image& c, const SceneValue& v) { c.icon = v.text(); }},
};
// Whether the state is one of the states is not tested here, since the two may come in either
// order; readAnimator does it afterwards.
constexpr Property<Animator> kAnimator[] = {
    {"states", [](Animator& c, const SceneValue& v) { c.states = readStrings(v); }},
    {"state", [](Animator& c, const SceneValue& v) { c.setInitialState(v.text()); }},
};
constexpr std::string_view kParticleStyleNames[] = {"sparks", "confetti", "dust", "seeds", "spray"};
constexpr Property<ParticleSystem> kParticles[] = {
    {"color", [](ParticleSystem& c, const SceneValue& v) { c.color = v.color(); }},
    {"duration", [](ParticleSystem& c, const SceneValue& v) { c.duration = v.number(); }},
    {"style", [](ParticleSystem& c, const SceneValue& v) { c.style = readEnum<ParticleSystem::Style>(v, kParticleStyleNames); }},
    {"width", [](ParticleSystem& c, const SceneValue& v) { c.width = v.number(); }},
    {"loop", [](ParticleSystem& c, const SceneValue& v) { c.loop = v.flag(); }},
    {"playOnCreate", [](ParticleSystem& c, const SceneValue& v) { c.playOnCreate = v.flag(); }},
};
constexpr Property<RigidBody> kRigidBody[] = {
    {"kinematic", [](RigidBody& c, const SceneValue& v) { c.isKinematic = v.flag(); }},
    {"mass", [](RigidBody& c, const SceneValue& v) { c.mass = v.number(); }},
};
constexpr Property<BoxCollider> kBox[] = {
    {"size", [](BoxCollider& c, const SceneValue& v) { c.size = v.vec3(); }},
    {"center", [](BoxCollider& c, const SceneValue& v) { c.center = v.vec3(); }},
    {"trigger", [](BoxCollider& c, const SceneValue& v) { c.isTrigger = v.flag(); }},
    {"enabled", [](BoxCollider& c, const SceneValue& v) { c.setEnabled(v.flag()); }},
};
constexpr Property<SphereCollider> kSphere[] = {
    {"radius", [](SphereCollider& c, const SceneValue& v) { c.radius = v.number(); }},
    {"center", [](SphereCollider& c, const SceneValue& v) { c.center = v.vec3(); }},
    {"trigger", [](SphereCollider& c, const SceneValue& v) { c.isTrigger = v.flag(); }},
    {"enabled", [](SphereCollider& c, const SceneValue& v) { c.setEnabled(v.flag()); }},
};
constexpr Property<Camera> kCamera[] = {
    {"fov", [](Camera& c, const SceneValue& v) { c.fieldOfView = v.number(); }},
    {"background", [](Camera& c, const SceneValue& v) { c.background = v.color(); }},
};
// Only the model's name is stored here; readLook finds the model and joins its shapes with these.
constexpr Property<Look> kLook[] = {
    {"shapes", [](Look& c, const SceneValue& v) { c.shapes = ComponentData::readShapes(v); }},
    {"model", [](Look& c, const SceneValue& v) { c.model = v.text(); }},
    {"spin", [](Look& c, const SceneValue& v) { c.spin = v.number(); }},
};
constexpr Property<UiRect> kRect[] = {
    {"anchorMin", [](UiRect& c, const SceneValue& v) { c.anchorMin = v.vec2(); }},
    {"anchorMax", [](UiRect& c, const SceneValue& v) { c.anchorMax = v.vec2(); }},
    {"pivot", [](UiRect& c, const SceneValue& v) { c.pivot = v.vec2(); }},
    {"offset", [](UiRect& c, const SceneValue& v) { c.offset = v.vec2(); }},
    {"size", [](UiRect& c, const SceneValue& v) { c.size = v.vec2(); }},
    {"order", [](UiRect& c, const SceneValue& v) { c.order = v.integer(); }},
    {"blocking", [](UiRect& c, const SceneValue& v) { c.blocking = v.flag(); }},
};
// Zero passes, -0.5 is refused.
float nonNegative(const SceneValue& value) {
    float number = value.number();
    if (number < 0) value.fail("expected a number of 0 or more");
    return number;
}

constexpr Property<Vehicle> kVehicle[] = {
    {"topSpeed", [](Vehicle& c, const SceneValue& v) { c.topSpeed = nonNegative(v); }},
    {"acceleration", [](Vehicle& c, const SceneValue& v) { c.acceleration = nonNegative(v); }},
    {"turnRate", [](Vehicle& c, const SceneValue& v) { c.turnRate = nonNegative(v); }},
    {"mass", [](Vehicle& c, const SceneValue& v) { c.mass = nonNegative(v); }},
    {"onFoot", [](Vehicle& c, const SceneValue& v) { c.onFoot = v.flag(); }},
};
constexpr std::string_view kDriveRoleNames[] = {"gas", "brake", "left", "right", "wheel"};
constexpr Property<DriveControl> kDriveControl[] = {
    {"role", [](DriveControl& c, const SceneValue& v) { c.role = readEnum<DriveControl::Role>(v, kDriveRoleNames); }},
    {"anyScheme", [](DriveControl& c, const SceneValue& v) { c.anyScheme = v.flag(); }},
};
constexpr Property<ChaseCamera> kChase[] = {
    {"distance", [](ChaseCamera& c, const SceneValue& v) { c.distance = nonNegative(v); }},
    {"height", [](ChaseCamera& c, const SceneValue& v) { c.height = v.number(); }},
    {"autoFocus", [](ChaseCamera& c, const SceneValue& v) { c.autoFocus = v.flag(); }},
};
// The source names another object, so it is resolved once every object exists.
constexpr Property<ActiveFollower> kFollow[] = {
    {"source", [](ActiveFollower&, const SceneValue& v) { v.text(); }},
    {"invert", [](ActiveFollower& c, const SceneValue& v) { c.invert = v.flag(); }},
};
// The bindings name other objects, so they are read once every object exists.
constexpr Property<Button> kButton[] = {
    {"interactable", [](Button& c, const SceneValue& v) { c.interactable = v.flag(); }},
    {"onClick", [](Button&, const SceneValue& v) { v.requireList(); }},
};

// What a reader may need besides its entry. It holds only references and lives for one attach
// call, so a late step must capture the registry itself and not this context.
struct ReadContext {
    const ComponentData::ModelLookup& models;
    const ClassRegistry& classes;
    std::vector<ComponentData::LateStep>& later;
};

// The table is a template argument, so each instance has the signature of Kind::read and fits into
// kKinds as a plain function pointer.
template <class T, const auto& kTable>
std::unique_ptr<Component> readPlain(const ComponentEntry& entry, ReadContext&) {
    return readProperties<T>(entry, kTable);
}

std::unique_ptr<Component> readAnimation(const ComponentEntry& entry, ReadContext&) {
    // With an empty table no name is known, so an entry of this kind may not carry properties.
    return readProperties<LegacyAnimation>(entry, {});
}

std::unique_ptr<Component> readAnimator(const ComponentEntry& entry, ReadContext&) {
    auto animator = readProperties<Animator>(entry, kAnimator);
    const auto& states = animator->states;
    // Tested once both properties are in. An animator without a list of states, or without a
    // starting state, passes.
    if (!states.empty() && !animator->state().empty() &&
        std::find(states.begin(), states.end(), animator->state()) == states.end()) {
        findProperty(entry, "state")->fail("'" + animator->state() + "' is not one of the animator's states");
    }
    return animator;
}

// A model's shapes come first, then the look's own.
std::unique_ptr<Component> readLook(const ComponentEntry& entry, ReadContext& context) {
    auto look = readProperties<Look>(entry, kLook);
    if (const SceneValue* model = findProperty(entry, "model")) {
        const Model* found = context.models(look->model);
        if (!found) model->fail("unknown model '" + look->model + "'");
        const ShapeList* shapes = &found->shapes;
        // readShapes has already held the look's own list to the limit; here the sum counts, so
        // two lists that each fit can still be too long together.
        if (shapes->size() + look->shapes.size() > ComponentData::kMaxShapes)
            model->fail("a look holds at most " + std::to_string(ComponentData::kMaxShapes) + " shapes, its model's included");
        // The shadow comes from the model too, so a look without a model keeps its default.
        look->shadow = found->shadow;
        if (look->shapes.empty()) {
            look->shapes = *shapes;
        } else {
            // A model of 3 shapes and a look of 2 give 5, with the model's at positions 0 to 2.
            std::vector<Shape> both(shapes->begin(), shapes->end());
            both.insert(both.end(), look->shapes.begin(), look->shapes.end());
            look->shapes = std::move(both);
        }
    }
    return look;
}

// Checks the target, then the class, the operation and the argument. A binding that is returned
// therefore names an object that had a behaviour of the class, and a public operation of it.
Binding readBinding(const SceneValue& value, const ClassRegistry& classes, const ReferenceResolver& refs) {
    value.checkKeys({"target", "class", "op", "arg"});
    Binding binding;
    SceneValue target = value.member("target");
    std::string path = target.text();
    // The resolver's error is caught and raised again through the target value, so that it is
    // reported on the place in the data that holds the path.
    try {
        binding.target = refs.resolve(path);
    } catch (const DataError& e) {
        target.fail(e.what());
    }
    SceneValue className = value.member("class");
    binding.className = className.text();
    const ClassInfo* info = classes.find(binding.className);
    if (!info) className.fail("unknown behaviour class '" + binding.className + "'");
    // A known class is not enough: the target object itself has to carry a behaviour of it.
    if (!findBehaviour(binding.target, binding.className)) {
        target.fail("object '" + path + "' has no " + binding.className + " behaviour");
    }
    SceneValue operation = value.member("op");
    binding.operation = operation.text();
    const OperationInfo* op = info->operation(binding.operation);
    std::string opName = binding.className + "." + binding.operation;
    if (!op) operation.fail("class " + binding.className + " has no operation '" + binding.operation + "'");
    if (!op->def.isPublic) operation.fail("operation " + opName + " is private");
    if (auto argument = value.find("arg")) {
        if (!op->takesInt) argument->fail("operation " + opName + " takes no argument");
        binding.argument = argument->integer();
    } else if (op->takesInt) {
        // An operation that takes an integer gets 0 when "arg" is left out. For the others the
        // argument stays unset, so its presence tells the two sorts apart.
        binding.argument = 0;
    }
    return binding;
}

std::unique_ptr<Component> readButton(const ComponentEntry& entry, ReadContext& context) {
    auto button = readProperties<Button>(entry, kButton);
    if (const SceneValue* onClick = findProperty(entry, "onClick")) {
        // The step outlives this call and the entry, so the bindings are copied. The raw pointer
        // stays good when attach moves the unique_ptr into the engine, since the component keeps
        // its address; it must not be removed before the step has run. The registry is held by
        // reference and must live until then as well.
        context.later.push_back([target = button.get(), bindings = *onClick, &classes = context.classes](const ReferenceResolver& refs) {
            for (std::size_t i = 0; i < bindings.size(); ++i) target->onClick.push_back(readBinding(bindings.entry(i), classes, refs));
        });
    }
    return button;
}

// A follower starts out matching its source, whatever its own "active" says.
std::unique_ptr<Component> readFollower(const ComponentEntry& entry, ReadContext& context) {
    auto follower = readProperties<ActiveFollower>(entry, kFollow);
    const SceneValue* source = findProperty(entry, "source");
    // The table cannot demand a property, so a missing source is caught here. There is no value to
    // point at, and the failure is reported on the entry as a whole.
    if (!source) entry.where.fail("a follower needs a \"source\" object");
    // As with the button's bindings, the value is copied and the component is held by its address.
    context.later.push_back([target = follower.get(), path = *source](const ReferenceResolver& refs) {
        try {
            target->source = refs.resolve(path.text());
        } catch (const DataError& e) {
            path.fail(e.what());
        }
        // The follower has been attached by the time this runs, so sceneObject and ownerId name
        // its object.
        if (target->source == target->sceneObject()) path.fail("an object cannot follow itself");
        // With the source on, a plain follower starts on and an inverted one off; with the source
        // off it is the other way round. The source's switch is read as it stands when this step
        // runs.
        Engine::current().world().setActiveSelf(target->ownerId(), target->source.activeSelf() != target->invert);
    });
    return follower;
}

// Ties a kind's name in the data to the function that builds the component from its entry.
struct Kind {
    std::string_view name;
    std::unique_ptr<Component> (*read)(const ComponentEntry&, ReadContext&);
};

// A new kind needs a row here, or attach refuses it. readPlain serves where setting the properties
// is all there is to do; kinds with checks across properties, a model or late steps have a reader
// of their own.
constexpr Kind kKinds[] = {
    {AudioSource::kKind, readPlain<AudioSource, kAudio>},
    {Text::kKind, readPlain<Text, kText>},
    {Image::kKind, readPlain<Image, kImage>},
    {Animator::kKind, readAnimator},
    {LegacyAnimation::kKind, readAnimation},
    {ParticleSystem::kKind, readPlain<ParticleSystem, kParticles>},
    {RigidBody::kKind, readPlain<RigidBody, kRigidBody>},
    {BoxCollider::kKind, readPlain<BoxCollider, kBox>},
    {SphereCollider::kKind, readPlain<SphereCollider, kSphere>},
    {Camera::kKind, readPlain<Camera, kCamera>},
    {Look::kKind, readLook},
    {UiRect::kKind, readPlain<UiRect, kRect>},
    {Button::kKind, readButton},
    {Vehicle::kKind, readPlain<Vehicle, kVehicle>},
    {ChaseCamera::kKind, readPlain<ChaseCamera, kChase>},
    {DriveControl::kKind, readPlain<DriveControl, kDriveControl>},
    {ActiveFollower::kKind, readFollower},
};

} // namespace

// Merges property by property, with later layers winning: size 20 and a color in one layer, then
// size 30 for the same kind in the next, give size 30 with the color kept. Kinds and properties
// stay in the order in which they first appear.
std::vector<ComponentEntry> ComponentData::collect(const std::vector<SceneValue>& layers) {
    std::vector<ComponentEntry> entries;
    for (const SceneValue& layer : layers) {
        auto components = layer.find("components");
        if (!components) continue;
        components->forEachMember([&](const std::string& kind, const SceneValue& properties) {
            properties.requireObject();
            auto entry = std::find_if(entries.begin(), entries.end(), [&](const ComponentEntry& known) { return known.kind == kind; });
            if (entry == entries.end()) {
                // insert may move the entries, so the iterator it returns replaces the old one.
                // After this only the properties of the entry grow, which leaves the iterator
                // valid.
                entry = entries.insert(entries.end(), ComponentEntry{kind, properties, {}});
            } else {
                // Failures about the entry as a whole point to the last layer that mentions the
                // kind.
                entry->where = properties;
            }
            properties.forEachMember([&](const std::string& name, const SceneValue& value) {
                auto property = std::find_if(entry->properties.begin(), entry->properties.end(),
                                             [&](const auto& p) { return p.first == name; });
                if (property == entry->properties.end()) {
                    entry->properties.emplace_back(name, value);
                } else {
                    // The value is replaced whole: a later list of shapes takes the place of the
                    // earlier one and is not added to it.
                    property->second = value;
                }
            });
        });
    }
    return entries;
}

// Late steps are added to the caller's list, which may already hold those of other components.
void ComponentData::attach(ObjectId id, const ComponentEntry& entry, std::vector<LateStep>& later) const {
    auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.name == entry.kind; });
    if (kind == std::end(kKinds)) entry.where.fail("unknown component kind '" + entry.kind + "'");
    ReadContext context{models_, engine_.classes(), later};
    // The component is read in full before the engine gets it, so an entry with bad data attaches
    // nothing.
    engine_.attach(id, kind->read(entry, context));
}

std::vector<Shape> ComponentData::readShapes(const SceneValue& list) {
    // Tested before memory is reserved for the list. Exactly kMaxShapes shapes still pass.
    if (list.size() > kMaxShapes) list.fail("at most " + std::to_string(kMaxShapes) + " shapes");
    std::vector<Shape> shapes;
    shapes.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) shapes.push_back(readShape(list.entry(i)));
    return shapes;
}

} // namespace qb
