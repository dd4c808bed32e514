// Objects that follow another object's active switch: their start from scene data, later
// switches, creation steps when shown, and the scene data refused.
#include "support/ProbeFixture.h"

#include "engine/SceneLibrary.h"

#include "platform/ActiveFollower.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using qb::Json;
using ::testing::HasSubstr;

// The tests load a four-object scene in which followers copy or invert a source's active switch,
// then flip switches and read back each object's own state. Switching a source reaches its
// followers within the call, so no frame is needed before the assertions, while destroying an
// object needs one. The probe's journal shows when creation steps run. Bad scene data is loaded
// through a helper that expects an exception and returns its message.
class ActiveFollowerTest : public ProbeFixture {
protected:
    // A source and its two followers, plain and inverted; `Shown` also carries a probe.
    void build(bool sourceActive) {
        // The written states disagree with the source on purpose. Walk is written inactive and
        // Start is active by default, so with an active Farmer both must be changed on load.
        loadJson({{"objects", {
            {{"name", "Farmer"}, {"active", sourceActive}},
            {{"name", "Walk"}, {"active", false}, {"components", {{"follow", {{"source", "Farmer"}}}}},
             {"children", {{{"name", "Shown"}, {"behaviours", {{{"class", "Probe"}, {"fields", {{"label", "walk"}}}}}}}}}},
            {{"name", "Start"}, {"components", {{"follow", {{"source", "Farmer"}, {"invert", true}}}}}},
            {{"name", "Echo"}, {"components", {{"follow", {{"source", "Walk"}}}}}}}}});
    }
    qb::SceneObject root(std::string_view name) const { return objectAt(engine->world(), name); }
    bool active(std::string_view name) const { return root(name).activeSelf(); }
    // Loads a scene whose second object carries the given follower data and returns the error's
    // text. The object count must be the same afterwards: a refused scene leaves nothing behind.
    std::string refusal(const Json& follow) {
        const std::size_t before = engine->world().count();
        try {
            loadJson({{"objects", {{{"name", "Farmer"}}, {{"name", "Walk"}, {"components", {{"follow", follow}}}}}}});
        } catch (const qb::SceneDataError& e) {
            EXPECT_EQ(engine->world().count(), before);
            return e.what();
        }
        // Reached when the load did not throw, which is itself a failure.
        ADD_FAILURE() << "accepted " << follow.dump();
        return "";
    }
};

TEST_F(ActiveFollowerTest, FollowersStartMatchingTheirSourceWhateverTheyOwnSay) {
    for (bool sourceActive : {true, false}) {
        SCOPED_TRACE(sourceActive);
        build(sourceActive);
        EXPECT_EQ(active("Walk"), sourceActive);
        EXPECT_EQ(active("Start"), !sourceActive);
        // The next round builds objects with the same names, so the old ones must go first or
        // lookups by name would be ambiguous.
        for (qb::ObjectId id : engine->world().roots()) qb::SceneObject(id).destroy();
        frames(1);
    }
}

TEST_F(ActiveFollowerTest, FollowersTrackEverySwitchAndRunTheirCreationWhenShown) {
    build(false);
    // Walk starts inactive, so the creation step of the probe on its child has not run yet.
    EXPECT_FALSE(journal.has("walk create"));
    root("Farmer").setActive(true);
    EXPECT_TRUE(active("Walk"));
    EXPECT_FALSE(active("Start"));
    EXPECT_TRUE(journal.has("walk create"));
    root("Farmer").setActive(false);
    EXPECT_FALSE(active("Walk"));
    EXPECT_TRUE(active("Start"));
    // A follower may still be switched by itself until its source moves again.
    root("Start").setActive(false);
    // Start was switched off by hand. Farmer going on asks for off again, and Farmer going off
    // then turns Start back on.
    root("Farmer").setActive(true);
    root("Farmer").setActive(false);
    EXPECT_TRUE(active("Start"));
}

TEST_F(ActiveFollowerTest, AFollowersOwnFollowersAreNotMovedWithIt) {
    build(false);
    // Taken before the switch, so the test pins that Echo does not move and not which state it
    // started in.
    const bool echoBefore = active("Echo");
    root("Farmer").setActive(true);
    EXPECT_TRUE(active("Walk"));
    EXPECT_EQ(active("Echo"), echoBefore);
}

TEST_F(ActiveFollowerTest, AGoneFollowerOrSourceIsNoTrouble) {
    build(true);
    root("Walk").destroy();
    frames(1);
    // Walk is gone but Start still follows: the source must skip the missing follower and carry on
    // to the next.
    root("Farmer").setActive(false);
    EXPECT_TRUE(active("Start"));
    root("Farmer").destroy();
    frames(1);
    // With its source gone, a follower is still an ordinary object that can be switched directly.
    root("Start").setActive(false);
    EXPECT_FALSE(active("Start"));
}

TEST_F(ActiveFollowerTest, BadFollowersAreRefusedWithTheirPlace) {
    struct Row {
        Json follow;
        std::string problem;
    };
    const std::vector<Row> rows = {
        {Json::object(), "a follower needs a \"source\" object"},
        {{{"source", "Nobody"}}, "reference to no object 'Nobody'"},
        {{{"source", "Walk"}}, "an object cannot follow itself"},
        {{{"source", 3}}, "expected a string"},
        {{{"source", "Farmer"}, {"invert", "yes"}}, "expected true or false"},
        {{{"source", "Farmer"}, {"after", 1}}, "unknown property 'after' of follow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.follow.dump());
        const std::string message = refusal(row.follow);
        // Objects are counted from zero, so index 1 is Walk, the one carrying the bad data.
        EXPECT_THAT(message, HasSubstr("/objects/1/components/follow"));
        EXPECT_THAT(message, HasSubstr(row.problem));
    }
}

} // namespace
