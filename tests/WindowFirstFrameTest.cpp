// The first frame of play of every level as the window draws it, on a virtual display: the player stands
// in the view, and no single flat colour (a wall seen from inside, a black band) covers half the
// picture. The pictures stay in first-frames/ of the build folder, to be looked at.
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "frontend/Frontend.h"
#include "frontend/SceneFrame.h"
#include "frontend/SceneLooks.h"
#include "game/GameClasses.h"
#include "game/level/GameManager.h"
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Call.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kFirstFrames = 1;

struct FirstFrame {
    std::filesystem::path picture;
    std::optional<qb::CameraView> camera;
    std::vector<qb::Vec3> playerBox;   // the corners of the steered body's collider box
};

// The corners of the box on `object`, in the world, turned with its heading.
std::vector<qb::Vec3> boxCorners(qb::SceneObject object) {
    const auto& box = object.get<qb::BoxCollider>();
    const qb::Vec3 at = object.position();
    const float heading = object.eulerAngles().y * qb::kDegToRad;
    std::vector<qb::Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        const qb::Vec3 local{box.center.x + (i & 1 ? 0.5f : -0.5f) * box.size.x, box.center.y + (i & 2 ? 0.5f : -0.5f) * box.size.y,
                             box.center.z + (i & 4 ? 0.5f : -0.5f) * box.size.z};
        corners.push_back({at.x + local.x * std::cos(heading) + local.z * std::sin(heading), at.y + local.y,
                           at.z - local.x * std::sin(heading) + local.z * std::cos(heading)});
    }
    return corners;
}

FirstFrame drawFirstFrame(int level, const std::filesystem::path& folder) {
    qb::ClassRegistry classes;
    registerGameClasses(classes);
    TempDir player;
    qb::EngineOptions options;
    options.dataDir = QB_SOURCE_DATA_DIR;
    options.userDir = player.path();
    options.echoLog = false;
    qb::Engine engine(classes, options);
    auto& vehicles = engine.part<qb::VehiclePackage>();
    engine.prefs().setInt("levelNumber", level);
    engine.requestLoad("GamePlay");
    engine.runFrame(kStep);
    engine.runFrame(kStep);
    // The player has read the task and pressed its start button: the first frame of play.
    qb::call(GameManager::instance, &GameManager::lvlStart);

    FirstFrame out;
    out.picture = folder / ("level-" + std::to_string(level) + ".png");
    qb::FrontendOptions window{.frames = kFirstFrames, .screenshot = out.picture, .loadFirstScene = false};
    EXPECT_EQ(qb::runFrontend(engine, window), 0);
    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    qb::SceneLooks looks(engine.world(), meshes);
    qb::SceneFrame frame;
    looks.collect(qb::ViewSettings{}, 0, frame);
    out.camera = frame.camera;
    if (const qb::ObjectId steered = vehicles.steered(); steered.assigned()) out.playerBox = boxCorners(qb::SceneObject(steered));
    return out;
}

// How much of the picture its commonest colour covers, 0 to 1.
double commonestColourShare(const std::filesystem::path& picture) {
    const std::string command = "convert '" + picture.string() + "' -depth 8 rgb:-";
    std::FILE* pixels = ::popen(command.c_str(), "r");
    if (!pixels) return 1;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t total = 0, most = 0;
    unsigned char rgb[3];
    while (std::fread(rgb, 1, 3, pixels) == 3) {
        std::size_t& count = counts[(std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2]];
        most = std::max(most, ++count);
        ++total;
    }
    ::pclose(pixels);
    return total > 0 ? static_cast<double>(most) / static_cast<double>(total) : 1;
}

class WindowFirstFrameTest : public ::testing::TestWithParam<int> {};

TEST_P(WindowFirstFrameTest, EveryLevelOpensOnThePlayerAndAClearView) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL and bus libraries the window loads keep allocations past exit, in modules already
    // unloaded, so the leak check cannot tell them from ours; the normal build runs this check.
    GTEST_SKIP() << "the window's system libraries leak under the address sanitizer";
#endif
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no Xvfb (Debian package xvfb; tools/install-deps.sh installs it)";
    const std::filesystem::path folder = std::filesystem::current_path() / "first-frames";
    std::filesystem::create_directories(folder);
    const int group = GetParam();
    for (int level = group * 15 + 1; level <= group * 15 + 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const FirstFrame frame = drawFirstFrame(level, folder);
        ASSERT_TRUE(frame.camera.has_value());
        ASSERT_FALSE(frame.playerBox.empty()) << "nothing to steer";
        const qb::Mat4 toScreen = qb::viewProjection(*frame.camera, qb::ViewSettings{});
        for (const qb::Vec3& corner : frame.playerBox) {
            const float x = toScreen.at(0, 0) * corner.x + toScreen.at(0, 1) * corner.y + toScreen.at(0, 2) * corner.z + toScreen.at(0, 3);
            const float y = toScreen.at(1, 0) * corner.x + toScreen.at(1, 1) * corner.y + toScreen.at(1, 2) * corner.z + toScreen.at(1, 3);
            const float w = toScreen.at(3, 0) * corner.x + toScreen.at(3, 1) * corner.y + toScreen.at(3, 2) * corner.z + toScreen.at(3, 3);
            ASSERT_GT(w, 0) << "the player is behind the camera";
            EXPECT_LE(std::fabs(x / w), 1) << "the player leaves the picture sideways";
            EXPECT_LE(std::fabs(y / w), 1) << "the player leaves the picture upwards or downwards";
        }
        EXPECT_LT(commonestColourShare(frame.picture), 0.5) << frame.picture;
    }
}

INSTANTIATE_TEST_SUITE_P(ByCropGroup, WindowFirstFrameTest, ::testing::Values(0, 1, 2, 3));

} // namespace
