// The refusal window ends on OK, Enter, Escape or Space, or when it is closed; nothing else ends
// it, so a stray click or key leaves the message up to be read.
#include "frontend/RefusalWindow.h"

#include <gtest/gtest.h>

namespace {

SDL_Event key(SDL_Keycode sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST(RefusalWindow, EndsOnOkTheConfirmingKeysAndClosingAlone) {
    // A 960 x 540 window shows the canvas at half size: OK spans x 405 to 555, y 400 to 465.
    const qb::Letterbox box = qb::Letterbox::fit(960, 540);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Row {
        const char* label;
        SDL_Event event;
        bool ends;
    };
    const Row rows[] = {
        {"Enter", key(SDLK_RETURN), true},
        {"keypad Enter", key(SDLK_KP_ENTER), true},
        {"Escape", key(SDLK_ESCAPE), true},
        {"Space", key(SDLK_SPACE), true},
        {"another key", key(SDLK_a), false},
        {"a click on OK", click(480, 432), true},
        {"a click beside OK", click(600, 432), false},
        {"a click above OK", click(480, 380), false},
        {"a right click on OK", click(480, 432, SDL_BUTTON_RIGHT), false},
        {"the window closed", windowEvent(SDL_WINDOWEVENT_CLOSE), true},
        {"the window moved", windowEvent(SDL_WINDOWEVENT_MOVED), false},
        {"quitting", quit, true},
    };
    for (const Row& row : rows) EXPECT_EQ(qb::endsRefusal(row.event, box), row.ends) << row.label;

    // In a wide window the picture has bars at its sides; OK is still in the middle.
    const qb::Letterbox wide = qb::Letterbox::fit(1600, 540);
    EXPECT_TRUE(qb::endsRefusal(click(800, 432), wide));
    EXPECT_FALSE(qb::endsRefusal(click(480, 432), wide)) << "where OK was in the narrower window";
}

} // namespace
