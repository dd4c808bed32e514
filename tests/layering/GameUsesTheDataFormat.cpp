// Built as game code by the layering test, which expects it to fail: the platform's headers,
// reflection included, bring no data format with them.
#include "platform/Reflection.h"

nlohmann::json leaked;
