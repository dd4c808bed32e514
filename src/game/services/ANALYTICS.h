#pragma once
#include "platform/AnalyticsSdk.h"
#include "platform/Behaviour.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"

#include <atomic>
#include <string_view>

// Reports level start, fail and complete to the analytics SDK; lives for the whole run.
class ANALYTICS : public qb::Behaviour {
public:
    static inline qb::Instance<ANALYTICS> instance;

    // Set by the dependency check's callback, on the SDK's thread; the game never reads it.
    std::atomic<const qb::Analytics::App*> app{nullptr};

    void onCreate() override;
    void onFirstFrame() override;

    void levelStartAnalytics();
    void levelFailAnalytics();
    void levelCompleteAnalytics();

    static void reflect(qb::ClassBuilder<ANALYTICS>& c);

private:
    static void sendLevelEvent(std::string_view event);

    // Declared after `app`, so it goes first: its callback is done before `app` is gone.
    qb::Analytics::DependencyCheck dependencyCheck_;
};
