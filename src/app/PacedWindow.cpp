#include "app/PacedWindow.h"

#include "app/LaunchOptions.h"

#include "engine/Engine.h"
#include "frontend/AdScreens.h"
#include "frontend/Letterbox.h"
#include "sdk/ads/AdsStandIn.h"
#include "sdk/analytics/AnalyticsStandIn.h"
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/VehicleInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace qb {
namespace {

using nlohmann::json;

constexpr int kMostFrames = 1000000;
constexpr int kMostSpeed = 20;

json triple(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json steeredState(Engine& engine) {
    const ObjectId id = engine.part<VehiclePackage>().steered();
    const SceneObject body(id);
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

// The buttons a click reaches now, and where their middles lie in the window: a full-screen ad's
// close button alone while one is up.
json buttons(Engine& engine, int width, int height) {
    const Letterbox box = Letterbox::fit(width, height);
    json shown = json::array();
    auto add = [&](const std::string& name, Vec2 middle) {
        shown.push_back({{"name", name}, {"at", {std::lround(box.x + middle.x * box.scale()), std::lround(box.y + middle.y * box.scale())}}});
    };
    if (fullScreenAdUp(adsOnScreen(engine))) {
        add("AdClose", AdScreens::closeButtonRect().center());
        return shown;
    }
    for (const ObjectId id : engine.ui().clickableButtons()) add(SceneObject(id).name(), engine.ui().rectOf(id).center());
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
        for (const AnalyticsEvent& event : analytics->events()) names.push_back(event.name);
    }
    return names;
}

std::string answer(const json& state) { return state.dump() + "\n"; }

} // namespace

FramePace PacedWindow::frame() const { return {.next = FramePace::Next::Frame, .speed = static_cast<double>(speed_)}; }

FramePace PacedWindow::next() {
    if (framesLeft_ > 0) {
        --framesLeft_;
        return frame();
    }
    // The answer to the line before, or the state before the first frame.
    out_ << state() << std::flush;
    for (std::string line; std::getline(in_, line);) {
        std::istringstream words(line);
        std::string command, rest, value, extra;
        words >> command;
        std::getline(words >> std::ws, rest);
        std::istringstream(rest) >> value >> extra;
        if (command == "input" && value.empty()) return {.next = FramePace::Next::ReadInput};
        if (command == "quit" && value.empty()) return {.next = FramePace::Next::Quit};
        if (command == "frames" && extra.empty()) {
            if (const auto count = wholeNumber(value, 1, kMostFrames)) {
                framesLeft_ = *count - 1;
                return frame();
            }
        }
        if (command == "picture" && !value.empty()) {
            FramePace drawn = frame();
            drawn.picture = rest;
            return drawn;
        }
        if (command == "speed" && extra.empty()) {
            if (const auto times = wholeNumber(value, 1, kMostSpeed)) {
                speed_ = *times;
                out_ << state() << std::flush;
                continue;
            }
        }
        out_ << answer({{"error", "usage: frames N (1-1000000) | picture FILE | input | speed X (1-20) | quit"}}) << std::flush;
    }
    return {.next = FramePace::Next::Quit};
}

std::string PacedWindow::state() const {
    const DriveAxes drive = VehicleInput::current();
    return answer({{"frame", engine_.frame()},
                   {"time", engine_.now()},
                   {"timeScale", engine_.timeScale()},
                   {"scene", engine_.currentScene()},
                   {"focused", engine_.app().focused},
                   {"speed", speed_},
                   {"drive", {{"throttle", drive.throttle}, {"brake", drive.brake}, {"steer", drive.steer}}},
                   {"steered", steeredState(engine_)},
                   {"panels", panels(engine_)},
                   {"buttons", buttons(engine_, width_, height_)},
                   {"ads", ads(engine_)},
                   {"events", events(engine_)}});
}

} // namespace qb
