/*
 * Builds a JSON snapshot of the running game by asking the engine and its parts afresh on each
 * call, keeping nothing in between. Canvas rectangles pass through one letterbox mapping, so
 * button positions match the window size the caller gives. The ads on screen decide which buttons
 * are listed: while one that is not a banner is up, the interface's own buttons are left out. The
 * ads and analytics parts are looked up as optional, so an engine without them yields empty lists.
 */
#include "app/WindowState.h"

#include "engine/Engine.h"
#include "frontend/AdScreens.h"
#include "frontend/Letterbox.h"
#include "sdk/ads/AdsStandIn.h"
#include "sdk/analytics/AnalyticsStandIn.h"
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

using nlohmann::json;

json triple(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json steeredState(Engine& engine) {
    const ObjectId id = engine.part<VehiclePackage>().steered();
    const SceneObject body(id);
    // With no live body the result is JSON null, so a reader must test for that before asking for
    // its fields. A live body without a RigidBody still gets an entry, with `held` false.
    if (!body.alive()) return nullptr;
    const RigidBody* rigid = body.tryGet<RigidBody>();
    return {{"name", body.name()}, {"position", triple(body.position())}, {"heading", body.eulerAngles().y},
            {"held", rigid && rigid->isKinematic}};
}

// The user interface's roots on show: the panels, the heads-up display, the controls.
json panels(Engine& engine) {
    json names = json::array();
    for (const UiElement& element : engine.ui().drawOrder()) {
        const SceneObject object(element.id), parent = object.parent();
        // An element nested under another UiRect is skipped; one whose parent is gone or is a
        // plain object counts as a root. Names keep the draw order and may repeat.
        if (!parent.alive() || !parent.has<UiRect>()) names.push_back(object.name());
    }
    return names;
}

std::vector<OnScreenAd> adsOnScreen(const Engine& engine) {
    auto* ads = engine.findPart<AdsStandIn>();
    return ads ? ads->onScreen() : std::vector<OnScreenAd>{};
}

bool fullScreenAdUp(const std::vector<OnScreenAd>& ads) {
    return std::any_of(ads.begin(), ads.end(), [](const OnScreenAd& ad) { return ad.format != AdFormat::Banner; });
}

} // namespace

json placed(const Letterbox& box, const std::string& name, const CanvasRect& rect) {
    const float scale = box.scale();
    // Scaled first, then shifted by the letterbox's offset: with scale 0.5 and box.x 100, canvas x
    // 300 lands on pixel 250. Edges and sizes are rounded separately, so x plus width can be a
    // pixel off the rounded right edge.
    const auto x = [&](float canvasX) { return std::lround(box.x + canvasX * scale); };
    const auto y = [&](float canvasY) { return std::lround(box.y + canvasY * scale); };
    const Vec2 middle = rect.center();
    return {{"name", name},
            {"at", {x(middle.x), y(middle.y)}},
            {"rect", {x(rect.x), y(rect.y), std::lround(rect.width * scale), std::lround(rect.height * scale)}}};
}

namespace {

// The buttons a click reaches now, and where their middles lie in the window: a full-screen ad's
// close button alone while one is up.
json buttons(Engine& engine, int width, int height) {
    const Letterbox box = Letterbox::fit(width, height);
    json shown = json::array();
    if (fullScreenAdUp(adsOnScreen(engine))) {
        shown.push_back(placed(box, "AdClose", AdScreens::closeButtonRect()));
        return shown;
    }
    for (const ObjectId id : engine.ui().clickableButtons()) shown.push_back(placed(box, SceneObject(id).name(), engine.ui().rectOf(id)));
    return shown;
}

json ads(const Engine& engine) {
    json names = json::array();
    for (const OnScreenAd& ad : adsOnScreen(engine)) names.push_back(screenName(ad));
    return names;
}

json events(const Engine& engine) {
    json names = json::array();
    if (const auto* analytics = engine.findPart<AnalyticsStandIn>()) {
        // The whole list goes out again in each snapshot, repeats included, so a test looking for
        // new events must compare with the previous one.
        for (const AnalyticsEvent& event : analytics->events()) names.push_back(event.name);
    }
    return names;
}

} // namespace

json windowState(Engine& engine, int windowWidth, int windowHeight) {
    // Read whether or not a body is steered, so `drive` can stand beside a null `steered`.
    const DriveAxes drive = VehicleInput::current();
    return {{"frame", engine.frame()},
            {"time", engine.now()},
            {"timeScale", engine.timeScale()},
            {"scene", engine.currentScene()},
            {"focused", engine.app().focused},
            {"drive", {{"throttle", drive.throttle}, {"brake", drive.brake}, {"steer", drive.steer}}},
            {"steered", steeredState(engine)},
            {"panels", panels(engine)},
            {"buttons", buttons(engine, windowWidth, windowHeight)},
            {"ads", ads(engine)},
            {"events", events(engine)}};
}

} // namespace qb
