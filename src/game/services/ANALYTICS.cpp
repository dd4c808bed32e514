#include "game/services/ANALYTICS.h"

// The reporter's body arrives with the analytics SDK; until then the events go nowhere.
void ANALYTICS::levelStartAnalytics() {}
void ANALYTICS::levelFailAnalytics() {}
void ANALYTICS::levelCompleteAnalytics() {}

void ANALYTICS::reflect(qb::ClassBuilder<ANALYTICS>& c) {
    c.operation("levelStartAnalytics", &ANALYTICS::levelStartAnalytics, {.catchAll = true});
    c.operation("levelFailAnalytics", &ANALYTICS::levelFailAnalytics);
    c.operation("levelCompleteAnalytics", &ANALYTICS::levelCompleteAnalytics);
    c.instance(&ANALYTICS::instance);
}
