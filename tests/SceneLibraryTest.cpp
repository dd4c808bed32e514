// Scene data: every component kind, templates, generators, includes, object references, and
// bad data refused with its file, place and problem while the world stays as it was.
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include "engine/SceneValue.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Text.h"
#include "platform/Ui.h"

#include <gmock/gmock.h>

#include <fstream>

using qb::SceneObject;
using qb::Json;
using qb::ObjectId;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// A behaviour made for scene data to fill and call. Its fields take each value shape the tests
// write under "fields": numbers, a flag, text, a vector, a reference to an object, lists, and a
// reference to a component. Its operations differ in argument and access, so that button bindings
// can be accepted or refused for each of those reasons.
class Farmer : public qb::Behaviour {
public:
    int level = 0;
    float speed = 0;
    bool ready = false;
    std::string title;
    qb::Vec3 home;
    SceneObject target;
    qb::List<SceneObject> route;
    qb::List<int> counts;
    qb::Ref<qb::Text> label;
    // Set only by onCreate, so it tells a scene that was merely built from one whose creation
    // steps the engine has run.
    bool created = false;

    void onCreate() override { created = true; }
    // Harvest, Plant and Rest have empty bodies because only their signature and access matter:
    // Harvest refuses a button's "arg", Plant needs an int, and Rest may not be bound at all.
    void Harvest() {}
    void Plant(int /*row*/) {}
    void Rest() {}
    // Walk, ReadSign and WalkTo each go through a different kind of reference: a single object, a
    // component and a list entry. An empty one therefore fails inside a running operation, whose
    // name the logged error must carry.
    void Walk() { target.setActive(true); }
    void ReadSign() { title = label->text; }
    void WalkTo(int stop) { route[stop].setActive(true); }

    // The strings registered here are what scene data writes as field and "op" names, and the
    // expected error texts quote them too, as in "Farmer.route[1]". Renaming one means changing
    // the JSON and those texts with it.
    static void reflect(qb::ClassBuilder<Farmer>& c) {
        c.field("level", &Farmer::level);
        c.field("speed", &Farmer::speed);
        c.field("ready", &Farmer::ready);
        c.field("title", &Farmer::title);
        c.field("home", &Farmer::home);
        c.field("target", &Farmer::target);
        c.field("route", &Farmer::route);
        c.field("counts", &Farmer::counts);
        c.field("label", &Farmer::label);
        c.operation("Harvest", &Farmer::Harvest);
        c.operation("Plant", &Farmer::Plant);
        // Registered as not public so that the row button_op_that_is_private has an operation that
        // exists and is still refused; an unknown name gives a different error.
        c.operation("Rest", &Farmer::Rest, {.isPublic = false});
        c.operation("Walk", &Farmer::Walk);
        c.operation("ReadSign", &Farmer::ReadSign);
        c.operation("WalkTo", &Farmer::WalkTo);
    }
};

class SceneLibraryTest : public EngineFixture {
protected:
    // Farmer is registered before the engine starts, so the class is known by the time a scene
    // names it.
    void SetUp() override {
        classes.add<Farmer>("Farmer");
        startEngine();
    }
    // Builds straight through the scene library and returns the ids of the new roots in scene
    // order, without their children. The objects join those already in the world, and creation
    // steps do not run. "test.json" is the file name that errors report for this text.
    std::vector<ObjectId> instantiate(const std::string& sceneText) {
        return engine->scenes().instantiate(*engine, Json::parse(sceneText), "test.json");
    }
    SceneObject at(std::string_view path) const { return objectAt(engine->world(), path); }
    static std::vector<std::string> childNames(SceneObject object) {
        std::vector<std::string> names;
        for (int i = 0; i < object.childCount(); ++i) names.push_back(object.child(i).name());
        return names;
    }
    static std::vector<std::string> names(const std::vector<ObjectId>& ids) {
        std::vector<std::string> out;
        for (ObjectId id : ids) out.push_back(SceneObject(id).name());
        return out;
    }
};

// Compares one axis at a time with gtest's float tolerance of 4 units in the last place, because
// positions and angles may have gone through arithmetic. A failure points at this helper and not
// at its caller, which is why loops over copies add a SCOPED_TRACE.
void expectVec3(qb::Vec3 actual, qb::Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// One scene holds all the component kinds, and each property is given a value that can be
// recognised when it is read back. Sign's button targets Farm, which stands last in the list, so
// the bindings must be resolved after all the objects exist.
TEST_F(SceneLibraryTest, EveryComponentKindLoadsWithItsProperties) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Radio", "components": {"audio": {"clip": "music", "volume": 0.5, "loop": true, "playOnCreate": true}}},
      {"name": "Sign", "components": {
        "text": {"text": "Level 1", "size": 48, "color": [1, 0, 0], "align": "left"},
        "image": {"color": "#00ff0080", "fill": 0.25, "shape": "icon", "icon": "pause"},
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "offset": [10, -20], "size": [0, 40],
                 "order": 3, "blocking": true},
        "button": {"interactable": false, "onClick": [
          {"target": "Farm", "class": "Farmer", "op": "Plant", "arg": 3},
          {"target": "Farm", "class": "Farmer", "op": "Harvest"},
          {"target": "Farm", "class": "Farmer", "op": "Plant"}]}}},
      {"name": "Cow", "components": {"animator": {"states": ["idle", "moo"], "state": "moo"}, "animation": {},
                                     "particles": {"color": [1, 1, 1, 0.5], "duration": 2, "style": "seeds", "width": 3,
                                                   "loop": true, "playOnCreate": true}}},
      {"name": "Crate", "components": {"rigidbody": {"kinematic": true, "mass": 1200},
                                       "box": {"size": [1, 2, 3], "center": [0, 1, 0], "trigger": true, "enabled": false},
                                       "sphere": {"radius": 2, "center": [0, 0, 1], "trigger": false}}},
      {"name": "Eye", "components": {"camera": {"fov": 45, "background": [0, 0, 0.2]}}},
      {"name": "Farm", "behaviours": [{"class": "Farmer"}], "components": {"look": {"model": "tractor_red", "spin": 12,
        "shapes": [{"kind": "wedge", "size": [1, 2, 1], "offset": [0, 1, 0], "euler": [0, 90, 0], "color": "#ffffff"}]}}}
    ]})"));

    const auto& audio = at("Radio").get<qb::AudioSource>();
    EXPECT_EQ(audio.clip, "music");
    EXPECT_FLOAT_EQ(audio.volume, 0.5f);
    EXPECT_TRUE(audio.loop);
    EXPECT_TRUE(audio.playOnCreate);

    SceneObject sign = at("Sign");
    const auto& text = sign.get<qb::Text>();
    EXPECT_EQ(text.text, "Level 1");
    EXPECT_FLOAT_EQ(text.size, 48);
    // Three channels were written, so the alpha is filled in as 1; the particles' colour below
    // gives a fourth channel and keeps its 0.5.
    EXPECT_EQ(text.color, (qb::Color{1, 0, 0, 1}));
    EXPECT_EQ(text.align, qb::Text::Align::Left);
    const auto& image = sign.get<qb::Image>();
    // Eight hex digits carry an alpha in the last pair: 80 is 128, hence 128 / 255. The six-digit
    // "#ffffff" of the wedge below comes out with alpha 1.
    EXPECT_EQ(image.color, (qb::Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_FLOAT_EQ(image.fill(), 0.25f);
    EXPECT_EQ(image.shape, qb::Image::Shape::Icon);
    EXPECT_EQ(image.icon, "pause");
    const auto& rect = sign.get<qb::UiRect>();
    EXPECT_EQ(rect.anchorMin, (qb::Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (qb::Vec2{1, 1}));
    EXPECT_EQ(rect.pivot, (qb::Vec2{0, 1}));
    EXPECT_EQ(rect.offset, (qb::Vec2{10, -20}));
    EXPECT_EQ(rect.size, (qb::Vec2{0, 40}));
    EXPECT_EQ(rect.order, 3);
    EXPECT_TRUE(rect.blocking);
    const auto& button = sign.get<qb::Button>();
    EXPECT_FALSE(button.interactable);
    // The size is asserted first because the lines below index the list. The three bindings cover
    // an argument that is given, an operation that takes none, and an int operation whose argument
    // is left out.
    ASSERT_EQ(button.onClick.size(), 3u);
    EXPECT_EQ(button.onClick[0].target, at("Farm"));
    EXPECT_EQ(button.onClick[0].className, "Farmer");
    EXPECT_EQ(button.onClick[0].operation, "Plant");
    EXPECT_EQ(button.onClick[0].argument, 3);
    EXPECT_EQ(button.onClick[1].argument, std::nullopt) << "an operation without an argument gets none";
    EXPECT_EQ(button.onClick[2].argument, 0) << "an int operation without \"arg\" gets 0";

    SceneObject cow = at("Cow");
    EXPECT_EQ(cow.get<qb::Animator>().states, (std::vector<std::string>{"idle", "moo"}));
    EXPECT_EQ(cow.get<qb::Animator>().state(), "moo");
    // "animation" was written as an empty object, so its presence is all there is to check.
    EXPECT_TRUE(cow.has<qb::LegacyAnimation>());
    EXPECT_EQ(cow.get<qb::ParticleSystem>().color, (qb::Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(cow.get<qb::ParticleSystem>().duration, 2);
    EXPECT_EQ(cow.get<qb::ParticleSystem>().style, qb::ParticleSystem::Style::Seeds);
    EXPECT_FLOAT_EQ(cow.get<qb::ParticleSystem>().width, 3);
    EXPECT_TRUE(cow.get<qb::ParticleSystem>().loop);
    EXPECT_TRUE(cow.get<qb::ParticleSystem>().playOnCreate);

    SceneObject crate = at("Crate");
    EXPECT_TRUE(crate.get<qb::RigidBody>().isKinematic);
    EXPECT_FLOAT_EQ(crate.get<qb::RigidBody>().mass, 1200);
    const auto& box = crate.get<qb::BoxCollider>();
    expectVec3(box.size, {1, 2, 3});
    expectVec3(box.center, {0, 1, 0});
    EXPECT_TRUE(box.isTrigger);
    EXPECT_FALSE(box.enabled());
    const auto& sphere = crate.get<qb::SphereCollider>();
    EXPECT_FLOAT_EQ(sphere.radius, 2);
    expectVec3(sphere.center, {0, 0, 1});
    EXPECT_FALSE(sphere.isTrigger);
    EXPECT_TRUE(sphere.enabled());

    const auto& camera = at("Eye").get<qb::Camera>();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 45);
    EXPECT_EQ(camera.background, (qb::Color{0, 0, 0.2f, 1}));

    // The model's shapes (tests/data/models/farm.json) come first, then the look's own.
    const auto& look = at("Farm").get<qb::Look>();
    EXPECT_EQ(look.model, "tractor_red");
    EXPECT_TRUE(look.shadow) << "the model casts one";
    EXPECT_FLOAT_EQ(look.spin, 12);
    // Two shapes from the model and one from the look make three. The order matters to the indexes
    // below: 0 and 1 are the model's box and cylinder, 2 is the wedge written in the scene.
    ASSERT_EQ(look.shapes.size(), 3u);
    EXPECT_EQ(look.shapes[0].kind, qb::Shape::Kind::Box);
    expectVec3(look.shapes[0].size, {2, 1, 3});
    EXPECT_EQ(look.shapes[0].color, (qb::Color{0xcc / 255.0f, 0x22 / 255.0f, 0, 1}));
    EXPECT_EQ(look.shapes[1].kind, qb::Shape::Kind::Cylinder);
    expectVec3(look.shapes[1].offset, {0.8f, 0.5f, 1});
    expectVec3(look.shapes[1].euler, {0, 0, 90});
    EXPECT_EQ(look.shapes[2].kind, qb::Shape::Kind::Wedge);
    expectVec3(look.shapes[2].size, {1, 2, 1});
    expectVec3(look.shapes[2].offset, {0, 1, 0});
    expectVec3(look.shapes[2].euler, {0, 90, 0});
    EXPECT_EQ(look.shapes[2].color, (qb::Color{1, 1, 1, 1}));
}

// Uses instantiate and not a scene load, so what is seen here is the state that the build alone
// leaves behind.
TEST_F(SceneLibraryTest, ObjectsGetTheirPoseTagActivityAndKeepWithoutRunningCreation) {
    auto roots = instantiate(R"({"objects": [
      {"name": "Barn", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2], "active": false,
       "behaviours": [{"class": "Farmer", "enabled": false, "fields": {"level": 4, "speed": 2.5, "ready": true,
                                                                     "title": "boss", "counts": [1, 2], "home": [0, 0, 7]}}],
       "children": [{"name": "Loft", "tag": "Hay"}, {"name": "Door", "keep": true}]},
      {"name": "Silo"}
    ]})");
    // Loft and Door are missing from this list because only roots are returned; they are reached
    // through Barn.
    ASSERT_EQ(names(roots), (std::vector<std::string>{"Barn", "Silo"}));
    SceneObject barn(roots[0]);
    expectVec3(barn.localPosition(), {1, 2, 3});
    expectVec3(barn.localEulerAngles(), {0, 90, 0});
    expectVec3(barn.localScale(), {2, 2, 2});
    EXPECT_FALSE(barn.activeSelf());
    // Barn was written without a tag, and an object without one reads "Untagged" and not an empty
    // text.
    EXPECT_EQ(barn.tag(), "Untagged");
    EXPECT_EQ(childNames(barn), (std::vector<std::string>{"Loft", "Door"}));
    EXPECT_EQ(at("Barn/Loft").tag(), "Hay");
    EXPECT_TRUE(engine->world().get(roots[0]).kept) << "keep on a child keeps its root";
    EXPECT_FALSE(engine->world().get(roots[1]).kept);

    auto& farmer = barn.get<Farmer>();
    EXPECT_FALSE(farmer.enabled());
    EXPECT_EQ(farmer.level, 4);
    EXPECT_FLOAT_EQ(farmer.speed, 2.5f);
    EXPECT_TRUE(farmer.ready);
    EXPECT_EQ(farmer.title, "boss");
    EXPECT_EQ(farmer.counts.items(), (std::vector<int>{1, 2}));
    expectVec3(farmer.home, {0, 0, 7});
    EXPECT_FALSE(farmer.created) << "the engine runs creation steps after a successful build";
}

// The first object uses Tractor, which itself uses Vehicle, so three layers merge. Single values
// are replaced by the nearer layer: mass 900 becomes 1200, text size 20 becomes 30. Component
// properties that a nearer layer leaves out survive, such as "kinematic" and the text "vehicle".
// Lists grow from the farthest layer to the nearest.
TEST_F(SceneLibraryTest, TemplatesMergeKeysComponentsPerPropertyAndAppendBehavioursAndChildren) {
    loadJson(Json::parse(R"({
      "templates": {
        "Vehicle": {"tag": "Machine", "scale": [2, 2, 2],
                    "components": {"rigidbody": {"mass": 900, "kinematic": true}, "text": {"text": "vehicle", "size": 20}},
                    "behaviours": [{"class": "Farmer", "fields": {"title": "base"}}],
                    "children": [{"name": "Wheel"}]},
        "Tractor": {"use": "Vehicle", "name": "Tractor", "components": {"rigidbody": {"mass": 1200}},
                    "children": [{"name": "Seat"}]}
      },
      "objects": [
        {"use": "Tractor", "position": [1, 0, 0], "components": {"text": {"size": 30}},
         "behaviours": [{"class": "Farmer", "fields": {"title": "own"}}], "children": [{"name": "Plough"}]},
        {"use": "Tractor", "name": "Spare", "tag": "Spare"}
      ]})"));

    SceneObject tractor = at("Tractor");
    EXPECT_EQ(tractor.tag(), "Machine");
    expectVec3(tractor.localScale(), {2, 2, 2});
    expectVec3(tractor.localPosition(), {1, 0, 0});
    EXPECT_FLOAT_EQ(tractor.get<qb::RigidBody>().mass, 1200) << "the nearer template wins a property";
    EXPECT_TRUE(tractor.get<qb::RigidBody>().isKinematic) << "the other properties stay";
    EXPECT_EQ(tractor.get<qb::Text>().text, "vehicle");
    EXPECT_FLOAT_EQ(tractor.get<qb::Text>().size, 30);
    std::vector<std::string> titles;
    // The merged object has two Farmer behaviours, one from Vehicle and one of its own. Walking
    // the component list shows both of them and their order, which a single get<Farmer>() cannot.
    for (const auto& component : tractor.components()) {
        if (auto* farmer = dynamic_cast<Farmer*>(component.get())) titles.push_back(farmer->title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"base", "own"}));
    EXPECT_EQ(childNames(tractor), (std::vector<std::string>{"Wheel", "Seat", "Plough"}));

    // Made from the same template after the first tractor. Having no Plough proves that merging
    // the first object's own children left the template itself unchanged.
    SceneObject spare = at("Spare");
    EXPECT_EQ(spare.tag(), "Spare");
    EXPECT_EQ(childNames(spare), (std::vector<std::string>{"Wheel", "Seat"}));
}

// Covers the three generators. In a copy's texts {i} counts from 0 and {n} from 1, and both are
// filled in within names, component properties, fields, references and button arguments. The
// generator's own "name" wins over the template's, so no coin is called "unused".
TEST_F(SceneLibraryTest, GeneratorsPlaceNameAndNumberTheirCopies) {
    auto roots = instantiate(R"({"objects": [
      {"name": "Field", "children": [{"grid": {"rows": 3, "cols": 4, "origin": [10, 0, 20], "step": [2, 5],
        "name": "Patch {i}", "template": {"position": [0, 1, 0], "components": {"text": {"text": "patch {n} of 12"}}}}}]},
      {"row": {"count": 5, "origin": [0, 1, 0], "step": [1.5, 0, -1], "name": "Coin {n}",
               "template": {"name": "unused", "tag": "Coin"}}},
      {"repeat": {"count": 3, "name": "Level{n}", "template": {
        "behaviours": [{"class": "Farmer", "fields": {"level": "{n}", "title": "level {i}", "target": "Level{n}"}}],
        "components": {"button": {"onClick": [{"target": "Level{n}", "class": "Farmer", "op": "Plant", "arg": "{i}"}]}}}}}
    ]})");
    // One field, five coins and three levels, in the order written. The loops below rely on it:
    // coins start at roots[1] and levels at roots[6].
    ASSERT_EQ(names(roots), (std::vector<std::string>{"Field", "Coin 1", "Coin 2", "Coin 3", "Coin 4", "Coin 5",
                                                      "Level1", "Level2", "Level3"}));

    SceneObject field = at("Field");
    ASSERT_EQ(field.childCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        SceneObject patch = field.child(i);
        // A grid fills one row before it starts the next. Copy 6 of the 4 columns is row 1, column
        // 2, named "Patch 6" with the text "patch 7 of 12".
        int row = i / 4, col = i % 4;
        EXPECT_EQ(patch.name(), "Patch " + std::to_string(i));
        // The step's two numbers run along x for columns and z for rows, and the template's own
        // position is added to the place in the grid. Copy 6 lands at x = 10 + 2 * 2 = 14, z = 20
        // + 5 * 1 = 25, with y = 1 from the template.
        expectVec3(patch.localPosition(), {10.0f + 2.0f * static_cast<float>(col), 1, 20.0f + 5.0f * static_cast<float>(row)});
        EXPECT_EQ(patch.get<qb::Text>().text, "patch " + std::to_string(i + 1) + " of 12");
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject coin(roots[static_cast<std::size_t>(1 + i)]);
        // Each copy adds the whole step to the origin once more: copy 3 is at (4.5, 1, -3). The y
        // of 1 comes from the row's origin here, as the coin template has no position.
        expectVec3(coin.localPosition(), {1.5f * static_cast<float>(i), 1, -static_cast<float>(i)});
        EXPECT_EQ(coin.tag(), "Coin");
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SceneObject level(roots[static_cast<std::size_t>(6 + i)]);
        const auto& farmer = level.get<Farmer>();
        EXPECT_EQ(farmer.level, i + 1) << "an int field written \"{n}\"";
        EXPECT_EQ(farmer.title, "level " + std::to_string(i));
        // "Level{n}" was filled in with the copy's own number before the name was looked up, so
        // each level points at itself and not at the first one.
        EXPECT_EQ(farmer.target, level);
        const auto& binding = level.get<qb::Button>().onClick.at(0);
        EXPECT_EQ(binding.target, level);
        EXPECT_EQ(binding.argument, i) << "a button argument written \"{i}\"";
    }
}

// With "first" set to 16, {n} runs from 16 to 21 over the six copies. "rectStep" moves the
// interface rectangle and not the object in space, so the offsets change while the local positions
// stay at zero.
TEST_F(SceneLibraryTest, UserInterfaceGridsStepTheirRectanglesAndCountFromTheirFirstNumber) {
    auto roots = instantiate(R"({"objects": [
      {"name": "Panel", "children": [{"grid": {"rows": 2, "cols": 3, "first": 16, "rectStep": [200, 150],
        "name": "Level{n}", "template": {"components": {"rect": {"offset": [-200, -75], "size": [160, 120]},
          "text": {"text": "{n}"}}}}}]}
    ]})");
    SceneObject panel = at("Panel");
    ASSERT_EQ(panel.childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        SceneObject button = panel.child(i);
        EXPECT_EQ(button.name(), "Level" + std::to_string(16 + i));
        EXPECT_EQ(button.get<qb::Text>().text, std::to_string(16 + i));
        const auto& rect = button.get<qb::UiRect>();
        // The step is added to the template's offset of (-200, -75). Copy 4 is column 1, row 1: x
        // = -200 + 200 = 0 and y = -75 + 150 = 75.
        EXPECT_FLOAT_EQ(rect.offset.x, -200.0f + 200.0f * static_cast<float>(i % 3));
        EXPECT_FLOAT_EQ(rect.offset.y, -75.0f + 150.0f * static_cast<float>(i / 3));
        expectVec3(button.localPosition(), {0, 0, 0});
    }
    (void)roots;
}

// The inner row restarts its own count in each outer copy, so both levels hold Coin 0 to Coin 2.
// "Goal {n}" stands beside the row and not inside it, so it takes the outer copy's number.
TEST_F(SceneLibraryTest, NestedGeneratorsNumberByTheInnermostCopy) {
    loadJson(Json::parse(R"({"objects": [
      {"repeat": {"count": 2, "name": "Level{n}", "template": {"children": [
        {"row": {"count": 3, "step": [1, 0, 0], "name": "Coin {i}", "template": {}}},
        {"name": "Goal {n}"}]}}}
    ]})"));
    EXPECT_EQ(childNames(at("Level1")), (std::vector<std::string>{"Coin 0", "Coin 1", "Coin 2", "Goal 1"}));
    EXPECT_EQ(childNames(at("Level2")), (std::vector<std::string>{"Coin 0", "Coin 1", "Coin 2", "Goal 2"}));
}

TEST_F(SceneLibraryTest, SceneFilesIncludeOthersAndReachObjectsKeptFromEarlierScenes) {
    // Built directly to put the kept Managers and the ordinary Logo into the world before the next
    // scene arrives. Logo is gone from the roots checked after the load, while Managers remains
    // ahead of the new objects.
    auto splash = engine->scenes().instantiate(*engine, "Splash");
    ASSERT_EQ(names(splash), (std::vector<std::string>{"Managers", "Logo"}));
    EXPECT_TRUE(engine->world().get(splash[0]).kept);
    // A frame is run between the request and the checks, so the load happens as part of the
    // engine's own loop, creation steps included. The last line of this test relies on that when
    // it expects the Farmer to be created.
    engine->requestLoad("Field");
    frames(1);
    ASSERT_EQ(engine->currentScene(), "Field");

    std::vector<std::string> rootNames = names(engine->world().roots());
    EXPECT_EQ(rootNames, (std::vector<std::string>{"Managers", "Tractor", "Beds", "Crops"}))
        << "the included file's objects follow the scene's own";
    EXPECT_EQ(childNames(at("Beds")), (std::vector<std::string>{"Bed 0", "Bed 1", "Bed 2", "Bed 3"}));
    expectVec3(at("Beds/Bed 3").localPosition(), {6, 0, 10});
    EXPECT_EQ(at("Beds/Bed 3").tag(), "Soil");

    // The included template builds on one of the scene's.
    SceneObject crops = at("Crops");
    ASSERT_EQ(crops.childCount(), 6);
    SceneObject last = crops.child(5);
    EXPECT_EQ(last.name(), "Crop 6");
    expectVec3(last.localPosition(), {7, 0, 2});
    EXPECT_EQ(last.tag(), "Soil");
    EXPECT_TRUE(last.get<qb::BoxCollider>().isTrigger);
    const auto& shapes = last.get<qb::Look>().shapes;
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].kind, qb::Shape::Kind::Cone);
    EXPECT_EQ(shapes[1].kind, qb::Shape::Kind::Sphere);

    const auto& farmer = at("Tractor").get<Farmer>();
    EXPECT_EQ(farmer.target, at("Beds/Bed 3"));
    ASSERT_EQ(farmer.route.size(), 2);
    EXPECT_EQ(farmer.route[0], at("Managers/Clock")) << "an object kept from the splash scene";
    EXPECT_EQ(farmer.route[1], last);
    EXPECT_TRUE(farmer.created);
}

// A path step is a name or an index from 0 in brackets, and at the start of a path the index
// counts the scene's roots: "[2]" is Sign. "Yard/[0]/[0]" goes to the first Gate and then to its
// Latch. Names are repeated on purpose: two roots are called Yard and two children Gate.
TEST_F(SceneLibraryTest, ReferencesPointForwardByNameOrIndexAndTheFirstOfANameWins) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Barn", "behaviours": [{"class": "Farmer", "fields": {
        "target": "Yard/Gate", "route": ["Yard/[1]", "[2]", "Yard/[0]/[0]"], "label": "Sign"}}]},
      {"name": "Yard", "children": [{"name": "Gate", "children": [{"name": "Latch"}]}, {"name": "Gate"}]},
      {"name": "Sign", "components": {"text": {"text": "Welcome"}}},
      {"name": "Yard", "children": [{"name": "Pond"}]}
    ]})"));
    // This has to be the first Yard for the checks below to hold, since the second has a single
    // child and no Gate.
    SceneObject yard = at("Yard");
    const auto& farmer = at("Barn").get<Farmer>();
    EXPECT_EQ(farmer.target, yard.child(0));
    ASSERT_EQ(farmer.route.size(), 3);
    EXPECT_EQ(farmer.route[0], yard.child(1));
    EXPECT_EQ(farmer.route[1], at("Sign"));
    EXPECT_EQ(farmer.route[2], yard.child(0).child(0));
    EXPECT_EQ(farmer.label->text, "Welcome");

    // Taken before the failing build, to show afterwards that the objects it had already made were
    // removed again.
    auto count = engine->world().count();
    // The lookup settles on the first new Yard, which has no Pond, and does not go on to the
    // second one, which has. The reference therefore fails although a matching path seems to
    // exist.
    EXPECT_THROW(instantiate(R"({"objects": [{"name": "Yard"}, {"name": "Yard", "children": [{"name": "Pond"}]},
      {"name": "Barn", "behaviours": [{"class": "Farmer", "fields": {"target": "Yard/Pond"}}]}]})"),
                 qb::SceneDataError)
        << "a path starts at the first root of its name, in the scene being loaded";
    EXPECT_EQ(engine->world().count(), count);
}

// Covers the ways a scene leaves a reference empty: "target" is null, "label" is not written at
// all, and the second entry of "route" is null. The build accepts all three; the error comes only
// when an operation uses the reference.
TEST_F(SceneLibraryTest, AReferenceTheSceneLeavesEmptyNamesItsFieldAndObjectWhenUsed) {
    loadJson(Json::parse(R"({"objects": [{"name": "Farm", "children": [
      {"name": "Barn", "behaviours": [{"class": "Farmer", "fields": {"route": ["Farm", null], "target": null}}]}]}]})"));
    auto& farmer = at("Farm/Barn").get<Farmer>();
    EXPECT_FALSE(farmer.target.id().assigned());
    // The reference remembers which field it came from for the error text, but that memory must
    // not make it differ from a plain empty one.
    EXPECT_EQ(farmer.target, SceneObject()) << "an empty field is still an unassigned reference";
    struct Row {
        const char* op;
        int arg;
        // The field as the log should name it, with the index added for a list entry.
        std::string field;
    };
    const Row rows[] = {{"Walk", 0, "Farmer.target"}, {"ReadSign", 0, "Farmer.label"}, {"WalkTo", 1, "Farmer.route[1]"}};
    for (const Row& row : rows) {
        // The looked-up operation is dereferenced without a check, so the names in these rows must
        // be ones that Farmer::reflect registers. A failing operation does not throw out of
        // invoke; it ends up as an error in the log, which is what gets checked.
        engine->invoke(farmer, *farmer.classInfo().operation(row.op), row.arg);
        EXPECT_TRUE(logged(qb::LogLevel::Error, std::string("Farmer.") + row.op + ": the reference is not assigned: the scene leaves " +
                                                    row.field + " on 'Farm/Barn' empty"))
            << row.op;
    }
    engine->invoke(farmer, *farmer.classInfo().operation("WalkTo"), 0);
    EXPECT_TRUE(at("Farm").activeSelf()) << "an assigned entry beside the empty one works";

    // A reference made empty in code says no more than that.
    farmer.target = SceneObject();
    engine->invoke(farmer, *farmer.classInfo().operation("Walk"));
    // The whole line is compared, not a part of it, so a leftover mention of the scene, the field
    // or the object would fail here.
    EXPECT_EQ(engine->log().lines().back().text, "Farmer.Walk: the reference is not assigned");
}

// Both builds add to the same world, so two roots called Managers exist side by side: Splash gives
// roots 0 and 1, the new scene roots 2 and 3. A path is tried among the new objects first and
// falls back to the earlier ones only when it leads nowhere there.
TEST_F(SceneLibraryTest, NewSceneObjectsComeBeforeKeptOnesOfTheSameName) {
    engine->scenes().instantiate(*engine, "Splash");
    instantiate(R"({"objects": [
      {"name": "Managers", "children": [{"name": "Desk"}]},
      {"name": "Office", "behaviours": [{"class": "Farmer", "fields": {"target": "Managers", "route": ["Managers/Clock"]}}]}
    ]})");
    const auto& roots = engine->world().roots();
    ASSERT_EQ(roots.size(), 4u);
    const auto& farmer = SceneObject(roots[3]).get<Farmer>();
    EXPECT_EQ(farmer.target, SceneObject(roots[2])) << "the new Managers";
    EXPECT_EQ(farmer.route[0], SceneObject(roots[0]).find("Clock")) << "only the kept Managers has a Clock";
}

// The row has no "name" of its own, so all 60 copies keep the template's name, Plot. The number
// goes into the tag instead, which is the only way to tell which copy a reference reached; "[7]"
// counts from 0 and so finds the one tagged "Plot 7".
TEST_F(SceneLibraryTest, AReferenceToANameSeveralSiblingsShareFindsTheFirstMade) {
    // Enough of them that sorting the names would reorder equal ones if nothing kept them in order.
    auto roots = instantiate(R"({"objects": [
      {"name": "Field", "children": [{"row": {"count": 60, "step": [1, 0, 0], "template": {"name": "Plot", "tag": "Plot {i}"}}}]},
      {"name": "Office", "behaviours": [{"class": "Farmer", "fields": {"target": "Field/Plot", "route": ["Field/Plot", "Field/[7]"]}}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    const auto& farmer = SceneObject(roots[1]).get<Farmer>();
    EXPECT_EQ(farmer.target.tag(), "Plot 0");
    EXPECT_EQ(farmer.route[0], SceneObject(roots[0]).child(0));
    EXPECT_EQ(farmer.route[1].tag(), "Plot 7");
}

TEST_F(SceneLibraryTest, BuildOrderAndSceneNames) {
    const auto& order = engine->scenes().buildOrder();
    // At least two, not exactly two, so that scenes can be added to the list after these without
    // breaking the test.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "Splash");
    EXPECT_EQ(order[1], "Field");
    EXPECT_TRUE(engine->scenes().has("Field"));
    // Only a bare scene name counts. "../scenes/Field" would lead back to an existing file if it
    // were simply joined to the folder, and "Field.json" already carries the extension; both must
    // be refused along with a name that has no file.
    for (const char* name : {"Nowhere", "../scenes/Field", "field/crops", "Field.json", ""}) {
        EXPECT_FALSE(engine->scenes().has(name)) << name;
    }
}

// Needs no engine: a library is made directly over a temporary data folder that holds nothing but
// the build list.
TEST(SceneLibraryBuildOrder, ABadBuildListNamesItsEntry) {
    TempDir data;
    std::filesystem::create_directories(data.path() / "scenes");
    // The stream is a temporary, destroyed at the end of this statement, so the text is written
    // out and the file closed before the library reads it.
    std::ofstream(data.path() / "scenes/build.json") << R"({"scenes": ["Splash", "../Secret"]})";
    qb::ClassRegistry classes;
    qb::SceneLibrary library(data.path(), classes);
    try {
        library.buildOrder();
        // Reached only when nothing was thrown. FAIL() records the failure and returns from the
        // test; it throws nothing, so the handler below is not entered by it.
        FAIL() << "accepted";
    } catch (const qb::SceneDataError& e) {
        EXPECT_EQ(e.file(), "scenes/build.json");
        // Entries count from 0, so this is the second one. "Splash" before it is let through
        // although the folder has no such scene file: the complaint is about the form of the name.
        EXPECT_EQ(e.place(), "/scenes/1");
        EXPECT_THAT(e.problem(), HasSubstr("'../Secret'"));
    }
}

// ---- Bad data ----

struct BadData {
    // Also becomes the last part of the test's name, so it must be unique among the rows and made
    // of letters, digits and underscores only.
    std::string label;
    std::string scene;   // given as JSON named "test.json"; empty to load `load` from the files
    // The file and place must match exactly, while the problem need only be part of the reported
    // one. The place is a path of keys and indexes from 0 through the data as written, followed by
    // "(copy N)" for each generator it passes through.
    std::string file, place, problem;
    // This and "load" have default values so that rows which need neither can end after the
    // problem. The paths may lie in "scenes" or "models", the folders that the fixture prepares.
    std::vector<std::pair<std::string, std::string>> files = {};   // below the data folder
    std::string load = {};
};

// gtest prints a row with this when a test fails. It stands in the same namespace as BadData,
// where the lookup finds it.
std::ostream& operator<<(std::ostream& out, const BadData& bad) { return out << bad.label; }

// A valid object first, so there is something to take back.
std::string withObject(const std::string& object) {
    // The object under test is always the second, which is why the expected places begin with
    // "/objects/1". A and its child B also serve the rows as reference targets: "A/B" exists,
    // while "A/C" and "A/[1]" do not.
    return R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, )" + object + "]}";
}

std::string withFarmer(const std::string& fields) {
    return withObject(R"({"name": "F", "behaviours": [{"class": "Farmer", "fields": )" + fields + "}]}");
}

std::string withComponents(const std::string& components) {
    return withObject(R"({"name": "C", "components": )" + components + "}");
}

std::string withClick(const std::string& binding) {
    // F carries a Farmer itself, so a binding that targets F can fail only for its operation or
    // argument. A has none and serves the row where the target lacks the class.
    return withObject(R"({"name": "F", "behaviours": [{"class": "Farmer"}], "components": {"button": {"onClick": [)" +
                      binding + "]}}}");
}

// Where the fields of withFarmer's object are found: second object, first behaviour. Rows add the
// field name and, for a list, the entry's index.
const std::string kFieldsAt = "/objects/1/behaviours/0/fields/";

// The place shows how far the build came. For nested_generators_too_big, A and B are 2 objects and
// each outer copy makes 1001. After 249 copies there are 2 + 249 * 1001 = 249251; outer copy 249
// makes 249252, inner copies 0 to 747 fill up to 250000, and inner copy 748 is the first beyond
// the limit.
std::vector<BadData> badData() {
    // In reference_from_a_copy the names use {i} and the targets {n}, so the rows are Row0 to Row2
    // and the targets Row1 to Row3. The first two copies find the next row, and the error falls on
    // copy 2. In template errors the place is inside the template's own text, not at the object
    // that uses it.
    return {
        {"malformed_json", "", "scenes/Broken.json", "", "malformed JSON: parse error at line 2",
         {{"scenes/Broken.json", "{\"scene\": \"Broken\",\n \"objects\": [}"}}, "Broken"},
        {"nested_too_deep", "", "scenes/Deep.json", "", "malformed JSON: nested more than 200 deep",
         {{"scenes/Deep.json", R"({"scene": "Deep", "objects": )" + std::string(300, '[') + std::string(300, ']') + "}"}},
         "Deep"},
        {"missing_scene_file", "", "scenes/Nowhere.json", "", "missing file", {}, "Nowhere"},
        {"scene_name_leaving_the_folder", "", "scenes/../Secret.json", "", "a scene name is letters", {}, "../Secret"},
        {"file_for_another_scene", "", "scenes/Other.json", "/scene", "the file holds scene 'Field', not 'Other'",
         {{"scenes/Other.json", R"({"scene": "Field", "objects": []})"}}, "Other"},
        {"unknown_scene_key", R"({"objetcs": []})", "test.json", "/objetcs", "unknown key \"objetcs\""},
        {"unknown_object_key", withObject(R"({"name": "X", "positon": [0, 0, 0]})"), "test.json", "/objects/1/positon",
         "unknown key \"positon\""},
        {"name_of_wrong_type", withObject(R"({"name": 5})"), "test.json", "/objects/1/name", "expected a string"},
        {"missing_name", withObject(R"({"tag": "Player"})"), "test.json", "/objects/1", "missing \"name\""},
        {"bad_position", withObject(R"({"name": "X", "position": [0, "up", 0]})"), "test.json", "/objects/1/position/1",
         "expected a number"},
        {"unknown_class", withObject(R"({"name": "F", "behaviours": [{"class": "Farmr"}]})"), "test.json",
         "/objects/1/behaviours/0/class", "unknown behaviour class 'Farmr'"},
        {"unknown_field", withFarmer(R"({"levl": 1})"), "test.json", kFieldsAt + "levl", "unknown field 'levl' of class Farmer"},
        {"wrong_field_type", withFarmer(R"({"level": "three"})"), "test.json", kFieldsAt + "level", "expected an integer"},
        {"int_out_of_range", withFarmer(R"({"level": 3000000000})"), "test.json", kFieldsAt + "level", "integer out of range"},
        {"reference_to_no_object", withFarmer(R"({"route": ["A/B", "A/C"]})"), "test.json", kFieldsAt + "route/1",
         "reference to no object 'A/C'"},
        {"child_index_beyond", withFarmer(R"({"target": "A/[1]"})"), "test.json", kFieldsAt + "target",
         "reference to no object 'A/[1]'"},
        {"component_missing_on_target", withFarmer(R"({"label": "A"})"), "test.json", kFieldsAt + "label",
         "lacks the component"},
        {"unknown_component_kind", withComponents(R"({"sound": {}})"), "test.json", "/objects/1/components/sound",
         "unknown component kind 'sound'"},
        {"unknown_property", withComponents(R"({"text": {"txt": "hi"}})"), "test.json", "/objects/1/components/text/txt",
         "unknown property 'txt' of text"},
        {"bad_colour_text", withComponents(R"({"image": {"color": "#12345z"}})"), "test.json",
         "/objects/1/components/image/color", "expected a colour \"#rrggbb\""},
        {"colour_channel_beyond_one", withComponents(R"({"image": {"color": [0.5, 2, 0]}})"), "test.json",
         "/objects/1/components/image/color/1", "colour channels go from 0 to 1"},
        {"unknown_enum_name", withComponents(R"({"text": {"align": "middle"}})"), "test.json",
         "/objects/1/components/text/align", "expected one of left|center|right, not 'middle'"},
        {"unknown_model", withComponents(R"({"look": {"model": "tractor_blue"}})"), "test.json",
         "/objects/1/components/look/model", "unknown model 'tractor_blue'"},
        {"unknown_animator_state", withComponents(R"({"animator": {"states": ["idle"], "state": "run"}})"), "test.json",
         "/objects/1/components/animator/state", "'run' is not one of the animator's states"},
        {"button_op_that_does_not_exist", withClick(R"({"target": "F", "class": "Farmer", "op": "Harvst"})"), "test.json",
         "/objects/1/components/button/onClick/0/op", "class Farmer has no operation 'Harvst'"},
        {"button_op_that_is_private", withClick(R"({"target": "F", "class": "Farmer", "op": "Rest"})"), "test.json",
         "/objects/1/components/button/onClick/0/op", "operation Farmer.Rest is private"},
        {"button_arg_to_no_arg_op", withClick(R"({"target": "F", "class": "Farmer", "op": "Harvest", "arg": 2})"),
         "test.json", "/objects/1/components/button/onClick/0/arg", "operation Farmer.Harvest takes no argument"},
        {"button_target_without_the_class", withClick(R"({"target": "A", "class": "Farmer", "op": "Harvest"})"),
         "test.json", "/objects/1/components/button/onClick/0/target", "object 'A' has no Farmer behaviour"},
        {"unknown_template", withObject(R"({"use": "Nope"})"), "test.json", "/objects/1/use", "unknown template 'Nope'"},
        {"template_cycle", R"({"templates": {"P": {"use": "Q"}, "Q": {"use": "P"}}, "objects": [{"name": "X", "use": "P"}]})",
         "test.json", "/templates/Q/use", "template cycle: 'P' uses itself"},
        {"template_containing_itself", R"({"templates": {"P": {"name": "P", "children": [{"use": "P"}]}},
                                          "objects": [{"use": "P"}]})",
         "test.json", "/templates/P/children/0/use", "template cycle: 'P' contains itself"},
        {"include_cycle", "", "scenes/b.json", "/include/0",
         "include cycle: scenes/Loop.json -> scenes/a.json -> scenes/b.json -> scenes/a.json",
         {{"scenes/Loop.json", R"({"scene": "Loop", "include": ["a.json"]})"},
          {"scenes/a.json", R"({"include": ["b.json"], "objects": [{"name": "InA"}]})"},
          {"scenes/b.json", R"({"include": ["a.json"]})"}},
         "Loop"},
        {"include_leaving_the_folder", R"({"include": ["../settings.json"]})", "test.json", "/include/0",
         "an include must be a relative path inside the scenes folder"},
        {"missing_include", R"({"include": ["levels/none.json"]})", "test.json", "/include/0",
         "missing file 'scenes/levels/none.json'"},
        {"error_inside_an_included_file", R"({"include": ["bad.json"]})", "scenes/bad.json", "/objects/0/tag",
         "expected a string", {{"scenes/bad.json", R"({"objects": [{"name": "X", "tag": 1}]})"}}},
        {"generator_count_too_big", withObject(R"({"repeat": {"count": 100001, "template": {"name": "X"}}})"),
         "test.json", "/objects/1/repeat/count", "expected a count from 0 to 100000"},
        {"generator_count_negative", withObject(R"({"row": {"count": -1, "step": [1, 0, 0], "template": {"name": "X"}}})"),
         "test.json", "/objects/1/row/count", "expected a count from 0 to 100000"},
        {"generator_first_out_of_range", withObject(R"({"repeat": {"count": 2, "first": 2147483647, "template": {"name": "X"}}})"),
         "test.json", "/objects/1/repeat/first", "expected a first number from -1000000 to 1000000"},
        {"grid_too_big", withObject(R"({"grid": {"rows": 1000, "cols": 1000, "step": [1, 1], "template": {"name": "X"}}})"),
         "test.json", "/objects/1/grid", "a grid makes at most 100000 copies"},
        {"nested_generators_too_big",
         withObject(R"({"repeat": {"count": 1000, "template": {"name": "L", "children": [
                         {"repeat": {"count": 1000, "template": {"name": "X"}}}]}}})"),
         "test.json", "/objects/1/repeat/template/children/0/repeat/template (copy 249) (copy 748)",
         "the scene makes more than 250000 objects"},
        {"generator_with_other_keys", withObject(R"({"repeat": {"count": 1, "template": {"name": "X"}}, "name": "Y"})"),
         "test.json", "/objects/1/name", "unknown key \"name\""},
        {"reference_from_a_copy", withObject(R"({"repeat": {"count": 3, "name": "Row{i}", "template": {
                                     "behaviours": [{"class": "Farmer", "fields": {"target": "Row{n}"}}]}}})"),
         "test.json", "/objects/1/repeat/template/behaviours/0/fields/target (copy 2)", "reference to no object 'Row3'"},
        {"int_text_in_a_copy_that_is_no_int", withObject(R"({"repeat": {"count": 2, "name": "R{i}", "template": {
                                                 "behaviours": [{"class": "Farmer", "fields": {"level": "x{n}"}}]}}})"),
         "test.json", "/objects/1/repeat/template/behaviours/0/fields/level (copy 0)", "expected an integer, not \"x1\""},
    };
}

// Runs each row against an engine of its own over a fresh data folder, so the files of one row
// cannot be seen by another.
class SceneLibraryRejects : public EngineFixture, public ::testing::WithParamInterface<BadData> {
protected:
    void SetUp() override {
        classes.add<Farmer>("Farmer");
        // The models are needed so that a "look" is refused for its unknown model name and not for
        // want of any models. Without options this copies the files directly in the folder, not
        // those in subfolders.
        std::filesystem::copy(QB_TEST_DATA_DIR "/models", data.path() / "models");
        // Must come before the files are written: an output stream does not create folders, and a
        // failed open would pass unnoticed here.
        std::filesystem::create_directories(data.path() / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so all the files are
        // complete before the engine starts.
        for (const auto& [path, text] : GetParam().files) std::ofstream(data.path() / path) << text;
        startEngine(data.path());
    }
    TempDir data;
};

TEST_P(SceneLibraryRejects, NamingFilePlaceAndProblemAndLeavesTheWorldAsItWas) {
    const BadData& bad = GetParam();
    // Gives the world something to lose before the bad build: a kept root with a behaviour, and an
    // ordinary root with a child, three objects in all.
    loadJson(Json::parse(R"({"objects": [{"name": "Home", "keep": true, "behaviours": [{"class": "Farmer"}]},
                                         {"name": "Shed", "children": [{"name": "Tool"}]}]})"));
    // A copy, not a reference to the engine's own list, which would change along with the world
    // and make the comparison below meaningless.
    const std::vector<ObjectId> rootsBefore = engine->world().roots();
    const std::size_t countBefore = engine->world().count();

    try {
        // A row either gives its scene as text or names one to be read from the files. The text
        // rows may still reach files through "include".
        if (bad.load.empty()) {
            engine->scenes().instantiate(*engine, Json::parse(bad.scene), "test.json");
        } else {
            engine->scenes().instantiate(*engine, bad.load);
        }
        FAIL() << "the bad data was accepted";
    } catch (const qb::SceneDataError& e) {
        EXPECT_EQ(e.file(), bad.file);
        EXPECT_EQ(e.place(), bad.place);
        EXPECT_THAT(e.problem(), HasSubstr(bad.problem));
        EXPECT_THAT(e.what(), AllOf(HasSubstr(bad.file), HasSubstr(bad.place), HasSubstr(bad.problem)));
    }
    // The count notices a child left behind under an old object, while the root list also notices
    // a changed order or a root replaced by another.
    EXPECT_EQ(engine->world().count(), countBefore);
    EXPECT_EQ(engine->world().roots(), rootsBefore);
    frames(2);   // nothing taken back may still be reached by the engine
    // Counted again after the frames, in case the engine adds or removes something only while it
    // runs.
    EXPECT_EQ(engine->world().count(), countBefore);
}

// The label function replaces gtest's running numbers, so a failing row can be recognised by name
// and run alone with a filter.
INSTANTIATE_TEST_SUITE_P(SceneLibrary, SceneLibraryRejects, ::testing::ValuesIn(badData()),
                         [](const auto& info) { return info.param.label; });

// Only lists and objects nest: brackets in a text, an escaped quote among them, count for nothing.
TEST(SceneDataFile, NestingIsCountedInListsAndObjectsAlone) {
    auto nested = [](int lists) { return std::string(lists, '[') + std::string(lists, ']'); };
    // The C++ escapes leave a backslash and a quote in the JSON, so the text goes on past them and
    // the 300 braces still belong to it. A counter that took that quote for the end of the text
    // would see 300 open objects and refuse the data.
    const std::string inText = "{\"name\": \"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"}";
    struct Row {
        std::string label, text;
        bool refused;
    };
    // The limit counts lists and objects together: 200 levels pass and 201 do not. An object
    // around 200 lists is 1 + 200 = 201 deep and is refused like 201 lists.
    const Row rows[] = {
        {"200 lists", nested(200), false},
        {"201 lists", nested(201), true},
        {"an object around 200 lists", R"({"a": )" + nested(200) + "}", true},
        {"brackets in a text", inText, false},
    };
    for (const Row& row : rows) {
        try {
            qb::parseDataFile("models/test.json", row.text);
            // Reached only when the text was accepted, as the handler below takes the other
            // outcome. Both use EXPECT and not ASSERT, so one wrong row does not hide the rows
            // after it.
            EXPECT_FALSE(row.refused) << row.label;
        } catch (const qb::SceneDataError& error) {
            EXPECT_TRUE(row.refused) << row.label << ": " << error.what();
            // Makes sure that a refused row was refused for its depth and not for some other fault
            // in the text.
            EXPECT_THAT(error.what(), HasSubstr("nested more than 200 deep")) << row.label;
        }
    }
}

} // namespace
