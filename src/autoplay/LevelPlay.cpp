/*
 * Turns a survey of the scene into a job, and the job's legs into key presses. Each call of drive
 * measures the speed, counts bumps, backs the body off when it is stuck, asks the job for a new
 * leg when the last is finished or stale, and passes the pilot's axes to VehicleInput. The scene
 * is looked at on construction and again whenever the driven body is gone or inactive; that
 * replaces the cab, job and trail, while the level's kind, its patches and the bump count carry
 * over.
 */
#include "autoplay/LevelPlay.h"

#include "autoplay/FieldJob.h"
#include "autoplay/SweepJob.h"
#include "autoplay/RouteJob.h"

#include "engine/Engine.h"

#include "platform/Physics.h"
#include "platform/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace qb::autoplay {
namespace {

constexpr double kStuckSeconds = 1.2;    // standing this long while meant to move counts as stuck
constexpr double kFreeingSeconds = 0.8;  // then this long the other way
constexpr float kBumpMargin = 0.05f;
constexpr double kSpeedWindow = 0.1;     // game seconds the speed is measured over

// Takes no notice of whether the body is on foot, unlike LevelSurvey::kind, so a level that opens
// with a walk is still labelled by the work after it.
LevelKind heldKind(const LevelSurvey& survey) {
    if (!survey.patches.empty()) return LevelKind::Field;
    if (!survey.creatures.empty()) return LevelKind::Hunt;
    if (!survey.finishes.empty()) return LevelKind::Drive;
    return LevelKind::Unknown;
}

// The ground the plans cover: the body and everything there is to reach.
void span(const LevelSurvey& survey, P2& low, P2& high) {
    // Starting both corners at the body gives a valid span even when all the lists are empty.
    low = high = poseOf(survey.steered).at;
    auto add = [&](const std::vector<SceneObject>& objects) {
        for (SceneObject object : objects) {
            const P2 at = poseOf(object).at;
            low = {std::min(low.x, at.x), std::min(low.z, at.z)};
            high = {std::max(high.x, at.x), std::max(high.z, at.z)};
        }
    };
    for (const auto* list : {&survey.patches, &survey.coins, &survey.creatures, &survey.finishes, &survey.meetingPoints}) add(*list);
}

SceneObject nearest(const std::vector<SceneObject>& objects, P2 to) {
    SceneObject best;
    for (SceneObject object : objects) {
        if (!best || distance(poseOf(object).at, to) < distance(poseOf(best).at, to)) best = object;
    }
    return best;
}

bool heldStill(SceneObject body) {
    auto* rigid = body.tryGet<RigidBody>();
    return rigid && rigid->isKinematic;
}

} // namespace

LevelPlay::LevelPlay(Engine& engine) : engine_(engine) { look(); }

void LevelPlay::look() {
    LevelSurvey survey = surveyLevel(engine_);
    cab_.reset();
    job_.reset();
    trail_.clear();
    touching_.reset();
    if (!survey.steered) return;
    // Only the first look that recognises a kind sets it, so patchesWorked keeps counting over
    // that look's patches even if a later survey finds fewer.
    if (kind_ == LevelKind::Unknown) {
        kind_ = heldKind(survey);
        if (kind_ == LevelKind::Field) patches_ = survey.patches;
    }
    P2 low, high;
    span(survey, low, high);
    // The choice of the nearest target and FieldJob both need the cab, so it is made before the
    // switch.
    cab_.emplace(makeCab(survey.steered, survey.solids, low, high));
    const P2 at = cab_->pose().at;
    walked_ = walked_ || survey.kind() == LevelKind::Walk;
    switch (survey.kind()) {
    case LevelKind::Walk:
        if (SceneObject point = nearest(survey.meetingPoints, at)) job_ = std::make_unique<RouteJob>(point, std::vector<SceneObject>{});
        break;
    // The kind is Drive only when there is a finish, so nearest has something to return here.
    case LevelKind::Drive: job_ = std::make_unique<RouteJob>(nearest(survey.finishes, at), survey.coins); break;
    case LevelKind::Field: job_ = std::make_unique<FieldJob>(*cab_, survey.patches); break;
    case LevelKind::Hunt: job_ = std::make_unique<SweepJob>(survey.creatures); break;
    case LevelKind::Unknown: break;
    }
}

std::string LevelPlay::kindLabel() const { return (walked_ ? "walk+" : "") + std::string(kindName(kind_)); }

bool LevelPlay::held() const { return cab_ && cab_->body.alive() && cab_->body.activeInHierarchy() && heldStill(cab_->body); }

int LevelPlay::patchesWorked() const {
    return static_cast<int>(std::count_if(patches_.begin(), patches_.end(), [](SceneObject patch) {
        // A patch counts as worked once its collider is switched off; one that is gone or has no
        // collider is not counted.
        auto* collider = patch ? patch.tryGet<Collider>() : nullptr;
        return collider && !collider->enabled();
    }));
}

void LevelPlay::countBumps() {
    // Standing against something where the level puts the body is no bump.
    const bool touching = cab_->map.hits(cab_->boxNow(), kBumpMargin);
    // An empty optional is not equal to false, so the first check after a look only records the
    // state. Contact lasting 30 frames is one bump.
    if (touching && touching_ == false) ++bumps_;
    touching_ = touching;
}

void LevelPlay::drive() {
    if (!cab_ || !cab_->body.alive() || !cab_->body.activeInHierarchy()) {
        VehicleInput::setKeys({});
        look();
        return;
    }
    Cab& cab = *cab_;
    const Pose pose = cab.pose();
    const double now = engine_.now();
    // Over a tenth of a second, as physics does not step in every frame.
    trail_.push_back({now, pose.at});
    while (trail_.size() > 2 && now - trail_[1].first >= kSpeedWindow) trail_.pop_front();
    // Signed along the nose: 0.5 m backwards in 0.1 s gives -5 m/s. When no time has passed the
    // old speed stays, which also avoids a division by zero.
    if (now > trail_.front().first) {
        speed_ = (pose.at - trail_.front().second).dot(facing(pose.heading)) / static_cast<float>(now - trail_.front().first);
    }
    if (heldStill(cab.body)) {
        VehicleInput::setKeys({});
        return;
    }
    countBumps();
    // No keys are set while backing off; those given when it began are relied on to hold.
    if (now < freeingUntil_) return;
    if (!job_) {
        VehicleInput::setKeys({});
        return;
    }
    const bool meantToMove = !cab.pilot.done();
    if (meantToMove && std::fabs(speed_) < 0.15f) {
        // -1 means not stuck. A body stalled since 10.0 s is given up on just after 11.2 s and
        // backs off until about 12.0 s.
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > kStuckSeconds) {
            // Back off the other way for a moment, then plan afresh from there.
            const bool forward = cab.pilot.gear() == Gear::Forward;
            VehicleInput::setKeys({.throttle = forward ? 0.0f : 0.7f, .brake = forward ? 0.7f : 0.0f, .steer = 0});
            freeingUntil_ = now + kFreeingSeconds;
            stuckSince_ = -1;
            cab.pilot.stop();
            return;
        }
    } else {
        stuckSince_ = -1;
    }
    if (cab.pilot.done() || job_->stale(cab)) {
        // When next returns false the job is dropped, and the keys stay released until another
        // look supplies a new one.
        if (!job_->next(cab)) {
            job_.reset();
            VehicleInput::setKeys({});
            return;
        }
    }
    VehicleInput::setKeys(cab.pilot.steer(pose, speed_, cab.limits));
}

} // namespace qb::autoplay
