/*
 * Turns each engine callback on a Probe into one text line, its label, a space and the event,
 * appended to the Journal behind a static pointer. Since all probes share that pointer, lines from
 * several objects stand in call order and the label tells them apart.
 */
#pragma once
// A behaviour that writes what the engine calls on it into a journal shared by a test.
#include "platform/Behaviour.h"
#include "platform/Failure.h"
#include "platform/Reflection.h"

#include <string>
#include <vector>

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    bool has(const std::string& line) const {
        for (const auto& l : lines) if (l == line) return true;
        return false;
    }
    // An absent line gives lines.size(), which compares as later than any line present, so an
    // order check needs has() as well.
    std::size_t indexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i) if (lines[i] == line) return i;
        return lines.size();
    }
};

class Probe : public qb::Behaviour {
public:
    static inline Journal* journal = nullptr;
    std::string label = "probe";
    int steps = 0;

    void onCreate() override { note("create"); }
    void onFirstFrame() override { note("first"); }
    void onEveryFrame() override { note("frame"); }
    void onTriggerEnter(qb::SceneObject other) override { note("enter " + other.name()); }
    void onTriggerStay(qb::SceneObject other) override { note("stay " + other.name()); }
    void onTriggerLeave(qb::SceneObject other) override { note("leave " + other.name()); }
    void onFocusChange(bool focused) override { note(focused ? "focus on" : "focus off"); }

    // Three steps, failing at the second: with the catch-all the first stays done.
    void guardedSteps() { stepsThenFail(); }
    void unguardedSteps() { stepsThenFail(); }
    // Counts up before writing: from 0, add(5) and then count() leave "add 5" and "call 6".
    void count() { note("call " + std::to_string(++steps)); }
    void add(int amount) { steps += amount; note("add " + std::to_string(amount)); }

    static void reflect(qb::ClassBuilder<Probe>& c) {
        c.field("label", &Probe::label);
        c.field("steps", &Probe::steps);
        c.operation("guardedSteps", &Probe::guardedSteps, {.catchAll = true});
        c.operation("unguardedSteps", &Probe::unguardedSteps);
        c.operation("count", &Probe::count);
        c.operation("add", &Probe::add);
        // Shares its body with "count", so a call that gets through shows as a raised steps and a
        // "call" line.
        c.operation("hidden", &Probe::count, {.isPublic = false});
    }

    // With no journal set the line is dropped.
    void note(const std::string& what) {
        if (journal) journal->add(label + " " + what);
    }
    using qb::Behaviour::callLater;
    using qb::Behaviour::startRoutine;

private:
    void stepsThenFail() {
        note("step 1");
        throw qb::IndexOutOfRange("step 2 fails");
    }
};
