#pragma once
// The SDL window with its OpenGL 3.3 core context.
#include "frontend/WindowPlacement.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // An empty string on success, else why there is no window.
    std::string open(const char* title, const WindowPlacement& placement);
    // Fullscreen on the desktop's resolution, or back to the window it was.
    void toggleFullscreen();
    // Where the window is, or was before it went fullscreen, and whether it is now.
    WindowPlacement placement() const;
    void swap() { SDL_GL_SwapWindow(window_); }
    // The drawable size in pixels (larger than the window's on high-density screens).
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    // The frames per second the display shows; 60 when it does not say.
    int refreshRate() const;
    bool vsync() const { return vsync_; }
    // Swaps at once from now on, whatever the display's refresh.
    void stopVsync();
    // The picture just drawn, rows from the top, RGB.
    std::vector<std::uint8_t> readPixels(int width, int height) const;
    std::string renderer() const;

private:
    bool create(const char* title, const WindowPlacement& placement, int samples);
    void close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
    std::optional<WindowPlacement> windowed_;   // while fullscreen: the window to go back to
};

// The usable areas of the displays, the primary first.
std::vector<DisplayArea> displayAreas();

// F11 or Alt+Enter.
bool asksFullscreen(const SDL_Event& event);

} // namespace qb
