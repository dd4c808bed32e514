#pragma once
// What each displayed frame cost, kept per scene: the work of the engine, the sounds, the
// effects and the drawing (the main thread's share, without waiting for the display), and the
// frames per second they came at.
#include <map>
#include <string>
#include <vector>

namespace qb {

struct FrameCost {
    double engine = 0;    // seconds: input and the engine's frame
    double sounds = 0;
    double effects = 0;   // particle bursts and web pages
    double drawing = 0;   // gathering, baking and handing the picture to OpenGL
    double wait = 0;      // the display taking the picture
    double work() const { return engine + sounds + effects + drawing; }
};

class FrameStats {
public:
    void add(const std::string& scene, const FrameCost& cost);
    // One line per scene, in the order first seen.
    std::vector<std::string> report() const;

private:
    struct Scene {
        std::size_t order = 0;
        FrameCost total;
        std::vector<double> works;
    };
    std::map<std::string, Scene> scenes_;
};

} // namespace qb
