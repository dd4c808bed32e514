// Built as driver code by the layering test, which expects it to fail: the driver has the
// stand-ins' declared controls, never the stand-ins themselves.
#include "sdk/StandInControls.h"
#include "sdk/ads/AdsStandIn.h"
