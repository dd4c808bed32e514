/*
 * Shows one still message in a window of its own and blocks until the player ends it.
 * showRefusalWindow opens the window, sets up a RefusalPicture and then alternates between drawing
 * and handling events, each of which endsRefusal judges. Text is laid out in canvas coordinates,
 * and a letterbox fits the canvas to the window both for drawing and for mouse clicks.
 */
#include "frontend/RefusalWindow.h"

#include "frontend/GameFont.h"
#include "frontend/GameWindow.h"
#include "frontend/OverlayPalette.h"
#include "frontend/PixelTypeface.h"
#include "frontend/UiPainter.h"
#include "frontend/UiRenderer.h"

#include "platform/Ui.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace qb {
namespace {

constexpr CanvasRect kOk{810, 800, 300, 130};
constexpr Color kGreen{OverlayPalette::kCard.r, OverlayPalette::kCard.g, OverlayPalette::kCard.b, 1};
using OverlayPalette::kCream;
constexpr Color kAmber{0.93f, 0.66f, 0.2f, 1};
// Nothing moves, so the picture is drawn again only this often (a window uncovered, resized).
constexpr int kRedrawMilliseconds = 100;

// The message also follows "quellbrook: " on stderr, so it starts in lower case; here it is a
// sentence of its own.
std::string sentence(std::string text) {
    // Changes ASCII a to z only; empty text, or text starting with a digit or an accented letter,
    // comes back as it was.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

void paint(UiCanvas& canvas, Typeface& face, const std::string& title, const std::string& message) {
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, kGreen);
    canvas.text(face, layoutText(face, title, 110, Text::Align::Center, {120, 110, 1680, 160}), kCream);
    canvas.text(face, layoutText(face, sentence(message), 64, Text::Align::Center, {160, 320, 1600, 400}), kCream);
    canvas.polygon(imageOutline(Image::Shape::Rounded, kOk, 1), kAmber);
    canvas.text(face, layoutText(face, "OK", 72, Text::Align::Center, kOk), kGreen);
}

// Keeps references to the window and both strings, so all three must outlive it.
class RefusalPicture {
public:
    RefusalPicture(GameWindow& window, const std::string& title, const std::string& message)
        : window_(window), title_(title), message_(message), font_(loadGameFont(gameFontPlaces(std::getenv("QB_FONT"))).atlas) {}

    std::string init() { return ui_.init(); }

    void draw() {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        const Letterbox box = Letterbox::fit(width, height);
        glViewport(0, 0, width, height);
        glClearColor(kGreen.r, kGreen.g, kGreen.b, 1);
        // Clearing ignores the viewport, so the bars around the letterbox turn the same green as
        // the canvas.
        glClear(GL_COLOR_BUFFER_BIT);
        // OpenGL counts y from the bottom and the letterbox from the top: a box at y 50, 500 high,
        // in a drawable 700 high starts at 700 - 50 - 500 = 150.
        glViewport(box.x, height - box.y - box.height, box.width, box.height);
        canvas_.clear();
        if (font_) {
            font_->setScale(static_cast<float>(box.height) / kCanvasSize.y);
            font_->beginFrame();
        }
        paint(canvas_, font_ ? static_cast<Typeface&>(*font_) : pixels_, title_, message_);
        // The atlas goes up after painting has used it and before the draw that needs its letters.
        if (font_) ui_.upload(*font_);
        ui_.draw(canvas_.vertices());
        window_.swap();
    }

private:
    GameWindow& window_;
    const std::string& title_;
    const std::string& message_;
    std::unique_ptr<FontAtlas> font_;   // the built-in letters when there is none
    PixelTypeface pixels_;
    UiRenderer ui_;
    UiCanvas canvas_;
};

} // namespace

bool endsRefusal(const SDL_Event& event, const Letterbox& box) {
    switch (event.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
    }
    case SDL_MOUSEBUTTONUP: {
        // The box must be fitted to the window's size, not the drawable's: mouse events come in
        // window coordinates, which differ from pixels on a high-density screen. Off the canvas
        // there is no point, and the click is ignored.
        const auto at = box.toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        return event.button.button == SDL_BUTTON_LEFT && at && kOk.contains(*at);
    }
    default: return false;
    }
}

std::string showRefusalWindow(const std::string& title, const std::string& message) {
    GameWindow window;
    const WindowPlacement placement{.width = 960, .height = 540, .centred = true};
    if (auto error = window.open(title.c_str(), placement); !error.empty()) return error;
    // Declared after the window and so destroyed before it, whichever return is taken.
    RefusalPicture picture(window, title, message);
    if (auto error = picture.init(); !error.empty()) return error;
    while (true) {
        picture.draw();
        SDL_Event event;
        // A timeout brings no event, just another redraw; otherwise the whole queue is emptied
        // before drawing again, so a burst of mouse moves costs one picture.
        if (!SDL_WaitEventTimeout(&event, kRedrawMilliseconds)) continue;
        do {
            int width = 0, height = 0;
            window.windowSize(width, height);
            if (endsRefusal(event, Letterbox::fit(width, height))) return {};
        } while (SDL_PollEvent(&event));
    }
}

} // namespace qb
