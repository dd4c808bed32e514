/*
 * Owns the SDL window and its GL context, and answers for its size, place, refresh rate and
 * pixels. open() must succeed before the other methods are used, as they work on the window or on
 * the current context. windowed_ holds the window to go back to and is also the record of being
 * fullscreen, so toggleFullscreen() and placement() both go by it.
 */
#include "frontend/GameWindow.h"

#include "frontend/GlProgram.h"

#include "platform/Log.h"

#include <algorithm>

namespace qb {

GameWindow::~GameWindow() { close(); }

bool GameWindow::create(const char* title, const WindowPlacement& placement, int samples) {
    // SDL picks the pixel format when the window is created, so the samples must be set before
    // that, and changing them takes a new window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = placement.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : placement.x;
    const int y = placement.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : placement.y;
    window_ = SDL_CreateWindow(title, x, y, placement.width, placement.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    // Also clears away a window whose context was refused, so open() can try again from nothing.
    close();
    return false;
}

void GameWindow::close() {
    // The context goes before its window. Clearing both pointers afterwards lets close() run
    // again, as it does in the destructor after a failed create().
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

std::string GameWindow::open(const char* title, const WindowPlacement& placement) {
    // These hold for both attempts below; only the samples differ between them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Smooth edges on a GPU. A software rasteriser pays for every sample on the processor, so
    // there the window opens again without them; and without them wherever they are refused.
    bool smooth = create(title, placement, 4);
    if (smooth && softwareRendered()) {
        close();
        smooth = false;
    }
    if (!smooth && !create(title, placement, 0)) return std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
    // Adaptive vsync first, plain vsync next.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // A window opened fullscreen has no earlier place to measure, so the placement asked for is
    // the one it goes back to.
    if (placement.fullscreen) windowed_ = WindowPlacement{placement.x, placement.y, placement.width, placement.height, placement.centred};
    return {};
}

void GameWindow::stopVsync() {
    // If the driver refuses, vsync_ goes on telling what is in force.
    if (SDL_GL_SetSwapInterval(0) == 0) vsync_ = false;
}

void GameWindow::toggleFullscreen() {
    if (windowed_) {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            Log::error("Cannot leave fullscreen: {0}", SDL_GetError());
            return;
        }
        // A centred placement has no position of its own to restore, so only the size is set.
        if (!windowed_->centred) SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
        SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
        windowed_.reset();
        Log::info("Window: back in a window");
        return;
    }
    // Measured before the switch, since afterwards SDL would give the fullscreen size. It is
    // stored only once the switch has worked, so a failure leaves the state as it was.
    const WindowPlacement was = placement();
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::error("Cannot go fullscreen: {0}", SDL_GetError());
        return;
    }
    windowed_ = was;
    Log::info("Window: fullscreen");
}

WindowPlacement GameWindow::placement() const {
    if (windowed_) {
        WindowPlacement out = *windowed_;
        out.fullscreen = true;
        return out;
    }
    WindowPlacement out;
    SDL_GetWindowPosition(window_, &out.x, &out.y);
    SDL_GetWindowSize(window_, &out.width, &out.height);
    // The position is the picture's, but a window is put back by its frame's corner: without
    // this it would come back a title bar lower each time.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        // A picture at y 130 under a title bar 30 high is saved as y 100, the corner of the frame.
        out.x -= left;
        out.y -= top;
    }
    return out;
}

std::vector<DisplayArea> displayAreas() {
    std::vector<DisplayArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        // Displays that give no usable area are left out, so the list can be empty.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

bool asksFullscreen(const SDL_Event& event) {
    // Without the check for repeats, a held key would flip the window back and forth.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    // KMOD_ALT covers the left and the right Alt key, so either will do.
    return key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

void GameWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GameWindow::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when it is unknown. The frame loop divides by the result, so it has to
    // be above zero.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

std::vector<std::uint8_t> GameWindow::readPixels(int width, int height) const {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // By default GL pads rows to 4 bytes: a row 1279 pixels wide takes 3837 bytes but would be
    // written as 3840, slanting the picture and running past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const auto row = static_cast<std::size_t>(width) * 3;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        // GL's first row is the lowest: at a height of 720, row 0 of the result comes from row
        // 719.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(height) - 1 - y) * row), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return topDown;
}

std::string GameWindow::renderer() const {
    // glGetString gives null when there is no current context or on an error, and a question mark
    // stands in.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + ", OpenGL " + (version ? version : "?");
}

} // namespace qb
