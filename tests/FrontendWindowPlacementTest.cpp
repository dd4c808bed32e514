// Where the window opens: back where the player left it when that still fits a display, else
// at its default size made to fit; the placement file is read defensively; F11 and Alt+Enter
// ask for fullscreen.
#include "support/TempDir.h"

#include "frontend/GameWindow.h"
#include "frontend/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using qb::DisplayArea;
using qb::WindowPlacement;

// Checks the window's starting place as plain data: the choice between a saved placement and the
// displays, the round trip through the placement file, and the key events that ask for fullscreen.
// Each part feeds values straight to a function and compares the result, so no window has to be
// opened. This helper compares x and y only when the wanted placement is not centred, because a
// centred row states no position.
void expectPlacement(const WindowPlacement& got, const WindowPlacement& want) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.centred, want.centred);
    EXPECT_EQ(got.fullscreen, want.fullscreen);
    if (!want.centred) {
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
    }
}

TEST(FrontendWindowPlacementTest, TheWindowComesBackWhereItWasOrOpensAtASizeThatFits) {
    const std::vector<DisplayArea> laptop{{0, 0, 1366, 740}};
    // The second display starts at x = 1920, where the first one ends, so a saved x of 2000 lies
    // on it but is beyond the laptop's width of 1366.
    const std::vector<DisplayArea> two{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Row {
        const char* what;
        std::optional<WindowPlacement> saved;
        std::vector<DisplayArea> displays;
        WindowPlacement want;
    };
    // The default passed below is 1280 by 720. On the 1024 by 600 display the width is the limit:
    // 1024 / 1280 = 0.8 and 720 * 0.8 = 576, so the shape is kept. A placement that does not fit
    // loses its size and position but keeps its fullscreen flag.
    const std::vector<Row> rows{
        {"nothing saved", std::nullopt, two, {.width = 1280, .height = 720, .centred = true}},
        {"saved and on a display", WindowPlacement{100, 50, 1600, 900}, two, {100, 50, 1600, 900}},
        {"saved on the second display", WindowPlacement{2000, 100, 1000, 600, false, true}, two, {2000, 100, 1000, 600, false, true}},
        {"saved where no display is now", WindowPlacement{2000, 100, 1000, 600}, laptop, {.width = 1280, .height = 720, .centred = true}},
        {"saved larger than the screen", WindowPlacement{0, 0, 1920, 1080, false, true}, laptop,
         {.width = 1280, .height = 720, .centred = true, .fullscreen = true}},
        {"a display smaller than the default", std::nullopt, {{0, 0, 1024, 600}}, {.width = 1024, .height = 576, .centred = true}},
        {"no display known", std::nullopt, {}, {.width = 1280, .height = 720, .centred = true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const WindowPlacement got = qb::choosePlacement(row.saved, 1280, 720, row.displays);
        expectPlacement(got, row.want);
        if (!row.displays.empty() && got.centred) {
            const DisplayArea& screen = row.displays.front();
            EXPECT_TRUE(screen.contains(got)) << "never larger than the screen";
        }
    }
}

TEST(FrontendWindowPlacementTest, APlacementWrittenIsReadBackAndABrokenFileIsIgnored) {
    TempDir folder;
    const auto file = folder.path() / "window.json";
    EXPECT_FALSE(qb::readPlacement(file).has_value()) << "no file yet";
    // A negative x has to survive the round trip, since a display can lie to the left of the
    // origin.
    qb::writePlacement(file, {-40, 20, 1500, 844, false, true});
    const auto back = qb::readPlacement(file);
    ASSERT_TRUE(back.has_value());
    expectPlacement(*back, {-40, 20, 1500, 844, false, true});

    // The entry padded with 8000 letters has valid fields, so the long extra key is all there is
    // to refuse. The last entry passes its length of 4 because a zero byte inside it would
    // otherwise end the string early.
    const std::vector<std::string> broken{
        "",
        "not json",
        "[1, 2, 3, 4]",
        R"({"x": 0, "y": 0, "width": 800})",
        R"({"x": 0, "y": 0, "width": "800", "height": 600})",
        R"({"x": 0, "y": 0, "width": 800.5, "height": 600})",
        R"({"x": 0, "y": 0, "width": 99999999999, "height": 600})",
        R"({"x": 0, "y": 0, "width": 800, "height": -600})",
        R"({"x": 0, "y": 0, "width": 2, "height": 2})",
        R"({"x": 1e300, "y": 0, "width": 800, "height": 600})",
        R"({"x": 0, "y": 0, "width": 800, "height": 600, "fullscreen": "yes"})",
        std::string(R"({"x": 0, "y": 0, "width": 800, "height": 600, "pad": ")") + std::string(8000, 'a') + "\"}",
        std::string("\xff\xfe\0\x01", 4),
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text.substr(0, 60));
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before it is read back.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(qb::readPlacement(file).has_value());
    }
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(qb::readPlacement(file).has_value()) << "a folder where the file should be";
}

TEST(FrontendWindowPlacementTest, ElevenAndAltEnterAskForFullscreenAndNothingElseDoes) {
    struct Row {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool asks;
    };
    // Both Alt keys and both Enter keys are covered. F11 with repeat 1 is a key held down, which
    // must not ask again.
    const Row rows[] = {{SDLK_F11, KMOD_NONE, 0, true},    {SDLK_RETURN, KMOD_LALT, 0, true}, {SDLK_KP_ENTER, KMOD_RALT, 0, true},
                        {SDLK_RETURN, KMOD_NONE, 0, false}, {SDLK_F11, KMOD_NONE, 1, false},  {SDLK_ESCAPE, KMOD_LALT, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(SDL_GetKeyName(row.key));
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = row.key;
        event.key.keysym.mod = row.mod;
        event.key.repeat = row.repeat;
        EXPECT_EQ(qb::asksFullscreen(event), row.asks);
        event.type = SDL_KEYUP;
        EXPECT_FALSE(qb::asksFullscreen(event));
    }
}

} // namespace
