// Built as game code by the layering test, which expects it to fail: game code sees the
// platform's declarations, never the engine behind them.
#include "platform/Behaviour.h"
#include "engine/World.h"
