#pragma once
// One displayed frame of the game, drawn with OpenGL into the current framebuffer: the 3D view
// and the canvas over it in their letterboxed box, the canvas input's layers (the controls card,
// the window's overlays, the quit question) on top. The desktop window and the browser share it.
#include "frontend/CanvasInput.h"
#include "frontend/FontAtlas.h"
#include "frontend/ParticleEffects.h"
#include "frontend/SceneFrame.h"
#include "frontend/SceneLooks.h"
#include "frontend/SceneRenderer.h"
#include "frontend/ShadowCasters.h"
#include "frontend/UiPainter.h"
#include "frontend/UiRenderer.h"

#include <memory>
#include <string>

namespace qb {

class Engine;
class World;

class GamePicture {
public:
    // Learns the looks, cameras and shadow casters of `world` from now on.
    explicit GamePicture(World& world) : looks_(world, scene_.meshes()), shadows_(world) {}

    // Needs the GL context; an empty string on success. A software rasteriser pays on the
    // processor for every thin side it draws, so on one round shapes are drawn coarser.
    std::string init();
    // Without its font the game still runs, in the built-in letters, and says why on screen.
    void loadFont();
    // Starts the particle systems the engine queued plays of this frame, throws what is due.
    void takeEffects(Engine& engine);
    // Draws the frame into a framebuffer of `width` x `height` pixels.
    void draw(Engine& engine, int width, int height, CanvasInput& input);
    const SceneFrame& shown() const { return frame_; }

private:
    bool collectPicture(Engine& engine);

    SceneRenderer scene_;
    SceneLooks looks_;
    UiRenderer ui_;
    ViewSettings view_;
    SceneFrame frame_;   // the picture on show
    SceneFrame next_;
    ParticleEffects particles_;
    ShadowCasters shadows_;
    std::unique_ptr<FontAtlas> font_;
    std::string fontProblem_;
    UiPainter painter_;
    UiCanvas canvas_;
};

} // namespace qb
