/*
 * Checks how scene objects keep their poses, parents, tags and components, how they are looked up
 * by index, name and serial, and how a list and a published instance guard their access. Tests
 * that need objects create them with make(), which gives an id, and wrap that id in a SceneObject
 * to act on it. A destroy() through the handle is followed by one frame before the result is
 * checked, while the world's destroyNow() is checked with no frame between.
 */
#include "support/ProbeFixture.h"

#include <functional>
#include <vector>

using qb::SceneObject;
using qb::ObjectId;
using qb::Vec3;

namespace {

// Compares axis by axis as plain numbers, so angles must be given in the form the engine reports:
// 270 and -90 would not match, though they are the same heading.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

} // namespace

using WorldPoses = ProbeFixture;

// A yaw of 90 turns +z into +x, so two ahead of (10, 0, 5) is (12, 0, 5).
TEST_F(WorldPoses, WorldPoseFollowsTheParents) {
    SceneObject parent(make("Parent"));
    SceneObject child(make("Child", parent.id()));
    parent.setPosition({10, 0, 5});
    parent.setEulerAngles({0, 90, 0});
    child.setLocalPosition({0, 0, 2});   // two ahead of the parent
    expectNear(child.position(), {12, 0, 5}, "ahead of a parent facing +x");
    expectNear(child.eulerAngles(), {0, 90, 0}, "inherits the heading");

    // The setters must undo the parent's pose: (10, 1, 5) lies (0, 1, 0) from the parent, and
    // heading 180 less the parent's 90 leaves 90.
    child.setPosition({10, 1, 5});
    expectNear(child.localPosition(), {0, 1, 0}, "world placement turned back into local");
    child.setEulerAngles({0, 180, 0});
    expectNear(child.localEulerAngles(), {0, 90, 0}, "world heading turned back into local");
}

// The leaf sits one ahead of the middle object, which stays at the top's origin, so each change
// above it shows in the leaf's world position.
TEST_F(WorldPoses, KnownPosesAndActivityFollowEveryChangeAbove) {
    SceneObject top(make("Top"));
    SceneObject mid(make("Mid", top.id()));
    SceneObject leaf(make("Leaf", mid.id()));
    leaf.setLocalPosition({0, 0, 1});
    struct Row {
        const char* what;
        std::function<void()> change;
        Vec3 position;
        bool active;
    };
    // The rows build on each other, so their order matters. With the top at x = 5, the middle
    // turned to face +x and a scale of 2, the leaf stands at 5 + 2 * 1 = 7. Changing the parent
    // keeps the local position: under the top it is (5, 0, 2), as a root (0, 0, 1).
    const std::vector<Row> rows = {
        {"the top moved", [&] { top.setPosition({5, 0, 0}); }, {5, 0, 1}, true},
        {"the middle turned", [&] { mid.setLocalEulerAngles({0, 90, 0}); }, {6, 0, 0}, true},
        {"the top grown", [&] { top.setLocalScale({2, 2, 2}); }, {7, 0, 0}, true},
        {"the top switched off", [&] { top.setActive(false); }, {7, 0, 0}, false},
        {"the leaf hung from the top", [&] { leaf.setParent(top); }, {5, 0, 2}, false},
        {"the leaf made a root", [&] { leaf.setParent({}); }, {0, 0, 1}, true},
        {"the leaf hung from the middle again", [&] { leaf.setParent(mid); }, {7, 0, 0}, false},
        {"the top switched on", [&] { top.setActive(true); }, {7, 0, 0}, true},
    };
    for (const Row& row : rows) {
        // Without this read, a pose kept from before the change and wrongly reused could go
        // unnoticed.
        leaf.position();   // known before the change
        row.change();
        expectNear(leaf.position(), row.position, row.what);
        EXPECT_EQ(leaf.activeInHierarchy(), row.active) << row.what;
    }
}

// Different angle triples can name one rotation, so the angles themselves are not compared. Facing
// and up together fix the rotation.
TEST_F(WorldPoses, EulerAnglesRoundTripThroughRotation) {
    for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{0, 270, 0}, Vec3{30, 45, 0}, Vec3{10, 200, 20}, Vec3{0, 359, 0}}) {
        Vec3 back = qb::Quat::fromEuler(euler).toEuler();
        expectNear(qb::Quat::fromEuler(back).rotate({0, 0, 1}), qb::Quat::fromEuler(euler).rotate({0, 0, 1}),
                   "the same facing after a round trip");
        expectNear(qb::Quat::fromEuler(back).rotate({0, 1, 0}), qb::Quat::fromEuler(euler).rotate({0, 1, 0}),
                   "the same up after a round trip");
    }
}

TEST_F(WorldPoses, RotateTurnsAboutTheObjectsOwnAxes) {
    SceneObject coin(make("Coin"));
    coin.setEulerAngles({0, 0, 90});   // lying on its side
    // A turn about the world's vertical would instead swing the coin's up from -x to +z.
    coin.rotate({0, 90, 0});           // spins about its own up, which now points along -x
    expectNear(coin.rotation().rotate({0, 1, 0}), {-1, 0, 0}, "own up unchanged by a spin about it");
}

TEST_F(WorldPoses, ChildrenAreOrderedAndCheckedByIndex) {
    SceneObject level(make("Level"));
    for (const char* name : {"Crop0", "Crop1", "Crop2"}) make(name, level.id());
    EXPECT_EQ(level.childCount(), 3);
    EXPECT_EQ(level.child(2).name(), "Crop2");
    // With three children the valid indices are 0 to 2. A bad index throws, but an unknown name
    // below gives a handle that is not alive.
    EXPECT_THROW(level.child(3), qb::IndexOutOfRange);
    EXPECT_THROW(level.child(-1), qb::IndexOutOfRange);
    EXPECT_EQ(level.find("Crop1").name(), "Crop1");
    EXPECT_FALSE(level.find("Crop9").alive());
}

TEST_F(WorldPoses, AnObjectIsFoundByItsSerialWhileItLivesAndNeverAfter) {
    qb::World& world = engine->world();
    std::vector<ObjectId> first;
    // Odd crops hang from crop 0, which stays alive throughout, so roots and children are both
    // looked up. At i = 0 the list is still empty, and the condition keeps front() from being
    // called.
    for (int i = 0; i < 100; ++i) first.push_back(make("Crop", i % 2 ? first.front() : ObjectId{}));
    // Most of them go, so the index forgets them; new ones take their slots.
    world.destroyNow(std::vector<ObjectId>(first.begin() + 10, first.end()));
    world.destroyNow(first[3]);
    std::vector<ObjectId> later;
    for (int i = 0; i < 30; ++i) later.push_back(make("Weed"));
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Crops 0 to 9 except 3 remain. A dead crop's serial must find nothing, even with 30 weeds
        // made since.
        const bool lives = i < 10 && i != 3;
        EXPECT_EQ(world.find(first[i].serial), lives ? first[i] : ObjectId{}) << "crop " << i;
    }
    for (ObjectId weed : later) EXPECT_EQ(world.find(weed.serial), weed);
    // Serial 0 belongs to no object, and the one after the newest weed's has not been given out.
    EXPECT_FALSE(world.find(0).assigned());
    EXPECT_FALSE(world.find(later.back().serial + 1).assigned());
}

TEST_F(WorldPoses, EachObjectKeepsItsOwnTagThoughTheWorldHoldsEachTagOnce) {
    SceneObject first(make("Patch"));
    SceneObject second(make("Patch"));
    EXPECT_EQ(first.tag(), "Untagged");
    first.setTag("Wheat");
    second.setTag("Wheat");
    first.setTag("Grass");
    EXPECT_EQ(first.tag(), "Grass");
    EXPECT_EQ(second.tag(), "Wheat") << "retagging one object leaves the other's tag";
    EXPECT_TRUE(second.compareTag("Wheat"));
    second.destroy();
    frames(1);
    EXPECT_THROW(second.setTag("Grass"), qb::MissingReference);
    EXPECT_EQ(first.tag(), "Grass");
}

// Accepting this would close a loop, a under b under a, with no root above either.
TEST_F(WorldPoses, ParentCannotBecomeItsOwnDescendant) {
    SceneObject a(make("A"));
    SceneObject b(make("B", a.id()));
    EXPECT_THROW(a.setParent(b), qb::Failure);
    EXPECT_EQ(b.parent(), a) << "the hierarchy is unchanged after the refusal";
    EXPECT_FALSE(a.parent().id().assigned());
}

TEST_F(WorldPoses, ComponentsAreFoundByKindAndMissingOnesFail) {
    SceneObject creature(make("Creature"));
    creature.add<qb::BoxCollider>().size = {2, 1, 2};
    EXPECT_TRUE(creature.has<qb::Collider>()) << "a box collider is a collider";
    EXPECT_FALSE(creature.has<qb::SphereCollider>());
    EXPECT_EQ(creature.get<qb::BoxCollider>().size, (Vec3{2, 1, 2}));
    try {
        // The failure must name both the object and the missing kind, which is what the two checks
        // below look for.
        creature.get<qb::RigidBody>();
        FAIL() << "a missing component must fail";
    } catch (const qb::MissingComponent& e) {
        EXPECT_NE(std::string(e.what()).find("Creature"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("RigidBody"), std::string::npos);
    }
}

TEST_F(WorldPoses, ListIndexBeyondItsLengthFails) {
    qb::List<int> allowances{100, 90};
    EXPECT_EQ(allowances[1], 90);
    EXPECT_THROW(allowances[2], qb::IndexOutOfRange);
    EXPECT_THROW(allowances[-1], qb::IndexOutOfRange);
}

TEST_F(WorldPoses, InstanceIsAbsentUntilPublishedAndAfterItsObjectIsGone) {
    // Being static, the holder outlasts the test body, so it is cleared at the end: a repeated run
    // in the same process expects it empty at first.
    static qb::Instance<Probe> published;
    EXPECT_FALSE(published.exists());
    EXPECT_THROW(published->count(), qb::AbsentInstance);
    ObjectId owner = make("Manager");
    published.publish(&probe(owner, "m"));
    EXPECT_TRUE(published.exists());
    SceneObject(owner).destroy();
    frames(1);
    // Destroying the owner is enough to end the instance; clear() has not been called yet.
    EXPECT_FALSE(published.exists());
    EXPECT_THROW(published.get(), qb::AbsentInstance);
    published.clear();
}
