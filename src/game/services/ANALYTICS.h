#pragma once
#include "platform/Behaviour.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"

// Reports level start, fail and complete to the analytics SDK; lives for the whole run.
class ANALYTICS : public qb::Behaviour {
public:
    static inline qb::Instance<ANALYTICS> instance;

    void levelStartAnalytics();
    void levelFailAnalytics();
    void levelCompleteAnalytics();

    static void reflect(qb::ClassBuilder<ANALYTICS>& c);
};
