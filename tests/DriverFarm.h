/*
 * Gives driver commands two small behaviours to act on, with operations that end in different
 * ways: plain success, a logged refusal, a change followed by a failure, and an exception. Barn
 * publishes itself on creation and its operations mostly work on one hay count, while Gate keeps
 * its latest event as text. Both list their members by name for reflection, and
 * registerFarmClasses adds them to a registry.
 */
#pragma once
// The behaviours of the DriverFarm test scene: a barn that keeps hay and a gate that notes who
// drives through. Shared by the driver tests and the driver fuzz target.
#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "platform/Animator.h"
#include "platform/Instance.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Reflection.h"
#include "platform/Scenes.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <span>
#include <string>
#include <string_view>

enum class Season { Spring, Summer, Autumn, Winter };

// The names must stay in enumerator order: Autumn is 2 and kNames[2] is "autumn". The array is
// static, so the returned span outlives the call.
inline std::span<const std::string_view> enumNames(Season) {
    static constexpr std::string_view kNames[] = {"spring", "summer", "autumn", "winter"};
    return kNames;
}

class Barn : public qb::Behaviour {
public:
    static inline qb::Instance<Barn> instance;
    // Shared by all barns and not reset when a new one is created. Unlike hay, it goes up only in
    // harvest and never comes down.
    static inline int harvestsEver = 0;

    int hay = 0;
    int ticks = 0;
    float price = 0;
    bool open = false;
    std::string keeper;
    Season season = Season::Spring;
    qb::SceneObject gate;
    qb::Ref<qb::Text> sign;
    qb::Ref<qb::AudioSource> bell;
    qb::Ref<qb::Animator> doors;
    qb::Ref<qb::ParticleSystem> dust;
    qb::List<qb::SceneObject> plots;

    void onCreate() override { instance.publish(this); }
    void onEveryFrame() override { ++ticks; }

    // Hay goes up before the log line is written, so from 12 bales the line reads "Harvested; hay
    // is 13".
    void harvest() {
        ++hay;
        ++harvestsEver;
        bell->playOneShot("moo");
        doors->play("open");
        dust->play();
        qb::Log::info("Harvested; hay is {0}", hay);
    }
    void sell(int bales) {
        // Zero and the whole stock are accepted: with 8 bales, selling 8 leaves 0. Selling 9 or -1
        // logs an error and leaves hay and sign alone; without the lower bound, -1 would add a
        // bale.
        if (bales < 0 || bales > hay) {
            qb::Log::error("Cannot sell {0} bales with {1} in the barn", bales, hay);
            return;
        }
        hay -= bales;
        sign->text = "Sold " + std::to_string(bales);
    }
    void advertise() { qb::Application::openUrl("https://quellbrook.example/market"); }
    void slowDown() { qb::Time::setScale(0.5f); }
    void moveToYard() { qb::Scenes::loadInBackground("DriverYard"); }
    void sweep() { ++hay; }
    // Fails after its first step; with the catch-all the first step stays done.
    void stumble() {
        ++hay;
        // Counts on the scene having fewer than 100 plots, so that this access fails after hay has
        // already gone up.
        plots[99].setActive(false);
    }
    void collapse() { throw qb::MissingComponent("the roof fell in"); }

    static void reflect(qb::ClassBuilder<Barn>& c) {
        c.field("hay", &Barn::hay);
        c.field("ticks", &Barn::ticks);
        c.field("price", &Barn::price);
        c.field("open", &Barn::open);
        c.field("keeper", &Barn::keeper);
        c.field("season", &Barn::season);
        c.field("gate", &Barn::gate);
        c.field("sign", &Barn::sign);
        c.field("bell", &Barn::bell);
        c.field("doors", &Barn::doors);
        c.field("dust", &Barn::dust);
        c.field("plots", &Barn::plots);
        c.staticField<&Barn::harvestsEver>("harvestsEver");
        c.operation("harvest", &Barn::harvest);
        c.operation("sell", &Barn::sell);
        c.operation("advertise", &Barn::advertise);
        c.operation("slowDown", &Barn::slowDown);
        c.operation("moveToYard", &Barn::moveToYard);
        // The method is public in C++; this flag alone marks the operation as not public.
        c.operation("sweep", &Barn::sweep, {.isPublic = false});
        c.operation("stumble", &Barn::stumble, {.catchAll = true});
        c.operation("collapse", &Barn::collapse);
        c.instance(&instance);
    }
};

// Every callback overwrites the same string, so an enter followed by a stay reads only as the
// stay.
class Gate : public qb::Behaviour {
public:
    std::string last;   // the latest thing that happened to the gate

    void onTriggerEnter(qb::SceneObject other) override { last = "enter " + other.name(); }
    void onTriggerStay(qb::SceneObject other) override { last = "stay " + other.name(); }
    void onTriggerLeave(qb::SceneObject other) override { last = "leave " + other.name(); }
    void onFocusChange(bool focused) override { last = focused ? "focus on" : "focus off"; }

    static void reflect(qb::ClassBuilder<Gate>& c) { c.field("last", &Gate::last); }
};

inline void registerFarmClasses(qb::ClassRegistry& classes) {
    classes.add<Barn>("Barn");
    classes.add<Gate>("Gate");
}
