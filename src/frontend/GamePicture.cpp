/*
 * Draws one displayed frame in two layers: the 3D view from the frame that collectPicture()
 * gathers, then a canvas holding the game's UI, the controls help, the overlays, the quit question
 * and any font notice. The canvas is only filled while painting and goes to OpenGL in one draw at
 * the end, so the order of painting decides what lies on top. init() comes first, as it sets up
 * both renderers.
 */
#include "frontend/GamePicture.h"

#include "frontend/GameFont.h"
#include "frontend/Letterbox.h"
#include "frontend/ScreenNotice.h"

#include "engine/Engine.h"

#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

#include <cstdlib>
#include <utility>

namespace qb {
namespace {

constexpr Color kStillDim{0, 0, 0, 0.45f};

} // namespace

std::string GamePicture::init() {
    if (softwareRendered()) view_.detailCoarsening = 2;
    if (auto error = scene_.init(); !error.empty()) return error;
    return ui_.init();
}

void GamePicture::loadFont() {
    LoadedFont font = loadGameFont(gameFontPlaces(std::getenv("QB_FONT")));
    font_ = std::move(font.atlas);
    if (font_) {
        Log::info("Font: {0}", font_->face().name());
        // The painter gets a bare pointer. font_ keeps the ownership and, being declared earlier,
        // outlives the painter.
        painter_.setTypeface(font_.get());
    } else {
        fontProblem_ = "The game's font is missing (" + font.problem + "): built-in letters instead";
        Log::error("{0}", fontProblem_);
    }
}

void GamePicture::takeEffects(Engine& engine) { particles_.update(engine.world(), engine.playback(), engine.now()); }

void GamePicture::draw(Engine& engine, int width, int height, CanvasInput& input) {
    Letterbox box = Letterbox::fit(width, height);
    // The scissor test is still on from the last draw and would limit glClear too, leaving old
    // pixels in the bars around the box.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // GL counts rows from the bottom.
    int bottom = height - box.y - box.height;
    glViewport(box.x, bottom, box.width, box.height);
    glScissor(box.x, bottom, box.width, box.height);
    glEnable(GL_SCISSOR_TEST);
    view_.pixelsHigh = static_cast<float>(box.height);
    const bool live = collectPicture(engine);
    scene_.draw(frame_, view_);
    canvas_.clear();
    if (font_) {
        // Framebuffer pixels for each canvas unit, so the letters follow the size of the box.
        font_->setScale(static_cast<float>(box.height) / kCanvasSize.y);
        font_->beginFrame();
    }
    // Painted before everything else on the canvas, so it darkens the 3D view and leaves the UI
    // bright.
    if (!live) canvas_.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, kStillDim);
    Typeface& face = painter_.typeface();
    painter_.paint(engine.world(), engine.ui().drawOrder(), canvas_, {input.pointer().pressed(), input.pointer().picked()});
    // Null when the engine has no vehicle part; then no help is offered and the topic is not on
    // foot.
    const auto* vehicles = engine.findPart<VehiclePackage>();
    input.offerHelp(vehicles && vehicles->controlsInReach());
    const HeldButtons held = input.heldButtons();
    const HelpTopic topic{.scheme = VehicleControls::selected(), .onFoot = vehicles && vehicles->report().onFoot};
    paintControlsHelp(canvas_, face, input.help(), topic, held);
    // The overlays are listed topmost first.
    const auto& overlays = input.overlays();
    for (auto overlay = overlays.rbegin(); overlay != overlays.rend(); ++overlay) (*overlay)->paint(canvas_, face, held);
    if (input.prompt().shown()) paintQuitPrompt(canvas_, face, held);
    if (!fontProblem_.empty()) paintNotice(canvas_, face, fontProblem_);
    // After the last text is painted and before the vertices that use the atlas are drawn.
    if (font_) ui_.upload(*font_);
    ui_.draw(canvas_.vertices());
}

// Without an active camera (paused, failed) the view keeps its last picture, dimmed, rather
// than going black.
bool GamePicture::collectPicture(Engine& engine) {
    // Gathered into next_, so the picture on show survives when no camera is found.
    looks_.collect(view_, engine.realNow(), next_);
    // Before the first camera there is no picture to keep, so the empty frame is taken and not
    // dimmed. Leaving here also keeps shadows and particles from being added to the kept frame a
    // second time.
    if (!next_.camera && frame_.camera) return false;
    std::swap(next_, frame_);
    if (frame_.camera) {
        shadows_.draw(engine.realNow(), frame_.camera->position, view_.farPlane, frame_.quads);
        // Particles follow the shadows in the same list: 12 quads now and 42 after them make 30
        // particles.
        const std::size_t shadows = frame_.quads.count();
        particles_.draw(*frame_.camera, engine.now(), frame_.quads);
        frame_.particles = frame_.quads.count() - shadows;
    }
    return true;
}

} // namespace qb
