#pragma once
// The SDL window with its OpenGL 3.3 core context.
#include <SDL.h>

#include <cstdint>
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
    std::string open(const char* title, int width, int height);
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
    bool create(const char* title, int width, int height, int samples);
    void close();
    bool softwareRendered() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};

} // namespace qb
