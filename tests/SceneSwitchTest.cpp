/*
 * Checks when a requested scene change takes effect and what survives it. A load is only a
 * request: tests ask for a scene, run frames through the fixture, then compare the engine's
 * current scene, object handles and the journal that the probes write to. Because the switch falls
 * at the end of a frame, the number of frames run before each check is part of what is tested.
 */
#include "support/ProbeFixture.h"

#include "platform/AudioSource.h"
#include "platform/Scenes.h"

using qb::SceneObject;

class SceneSwitch : public ProbeFixture {
protected:
    SceneObject root(const std::string& name) { return objectAt(engine->world(), name); }
    // One frame is enough to carry out the switch, but the new scene's behaviours are then only
    // created; their first frames need another call to frames.
    void loadAndSettle(const std::string& scene) {
        qb::Scenes::load(scene);
        frames(1);
    }
};

TEST_F(SceneSwitch, SingleLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsKeptObjects) {
    loadAndSettle("KeepFirst");
    ASSERT_EQ(engine->currentScene(), "KeepFirst");
    SceneObject services = root("Services"), board = root("Board");
    ASSERT_TRUE(services.alive());
    // Lets the first scene's own first frames pass before the journal is cleared, or their lines
    // would break the exact comparison below.
    frames(1);
    journal.lines.clear();

    qb::Scenes::load("KeepSecond");
    EXPECT_TRUE(board.alive()) << "the old scene stays until the end of the frame";
    frames(1);
    EXPECT_EQ(engine->currentScene(), "KeepSecond");
    EXPECT_FALSE(board.alive());
    EXPECT_TRUE(services.alive()) << "kept across the load, with its children";
    EXPECT_TRUE(services.child(0).alive());
    EXPECT_TRUE(root("Menu").get<qb::AudioSource>().playing()) << "music marked to play starts with its scene";
    EXPECT_EQ(root("Menu").get<qb::AudioSource>().played(), std::vector<std::string>{"menu music"});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"services frame", "board frame", "menu create"}))
        << "the new scene is created at the switch; its first frames come next frame";
    frames(1);
    EXPECT_TRUE(journal.has("menu first"));
    EXPECT_FALSE(journal.has("services create")) << "a kept behaviour is not created again";
    EXPECT_FALSE(journal.has("late create")) << "an inactive object waits for its activation";
}

TEST_F(SceneSwitch, BackgroundLoadCompletesSomeFramesLater) {
    loadAndSettle("KeepFirst");
    qb::SceneLoad load = qb::Scenes::loadInBackground("KeepSecond");
    EXPECT_TRUE(engine->loading());
    int framesTaken = 0;
    while (!load.done() && framesTaken < 100) {
        frames(1);
        ++framesTaken;
        // The frame that finishes the load also switches scenes, so the old name is only expected
        // while the load is still pending.
        if (!load.done()) {
            EXPECT_EQ(engine->currentScene(), "KeepFirst");
        }
    }
    EXPECT_TRUE(load.done());
    EXPECT_EQ(framesTaken, engine->options().backgroundLoadFrames);
    EXPECT_EQ(engine->currentScene(), "KeepSecond");
    EXPECT_FALSE(engine->loading());
}

TEST_F(SceneSwitch, BadOrUnknownSceneIsLoggedAndTheCurrentOneStays) {
    loadAndSettle("KeepFirst");
    // An unchanged count shows that a refused load neither removed objects nor left half of a new
    // scene behind.
    std::size_t before = engine->world().count();
    for (const char* scene : {"NoSuchScene", "../KeepFirst", ""}) {
        loadAndSettle(scene);
        EXPECT_EQ(engine->currentScene(), "KeepFirst") << scene;
        EXPECT_EQ(engine->world().count(), before) << scene;
        EXPECT_TRUE(root("Board").alive()) << scene;
    }
    EXPECT_TRUE(logged(qb::LogLevel::Error, "NoSuchScene"));
}

// Removes its own object at creation, as a second copy of a long-lived manager does.
class SelfRemover : public Probe {
public:
    void onCreate() override {
        // Runs before the destroy request so that the creation is still journalled, which the test
        // below looks for.
        Probe::onCreate();
        sceneObject().destroy();
    }
    static void reflect(qb::ClassBuilder<SelfRemover>& c) { c.field<std::string>("label", &SelfRemover::label); }
};

TEST_F(SceneSwitch, ObjectDestroyedByItsCreationStepGetsNoFirstFrame) {
    classes.add<SelfRemover>("SelfRemover");
    loadAndSettle("SelfRemoving");
    EXPECT_FALSE(root("Duplicate").alive()) << "gone at the end of the frame that loaded it";
    // The surviving object's first frame, checked below, proves that first frames did run, so the
    // missing line of the duplicate means something.
    frames(2);
    EXPECT_TRUE(journal.has("duplicate create"));
    EXPECT_FALSE(journal.has("duplicate first"));
    EXPECT_TRUE(journal.has("stays first"));
}

TEST_F(SceneSwitch, FirstSceneOfTheBuildOpensOnLaunch) {
    engine->loadFirstScene();
    frames(1);
    EXPECT_EQ(engine->currentScene(), engine->scenes().buildOrder().front());
}
