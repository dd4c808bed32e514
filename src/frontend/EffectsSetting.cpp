#include "frontend/EffectsSetting.h"

#include "platform/Prefs.h"

#include <string_view>

namespace qb {
namespace {

constexpr std::string_view kEffectsKey = "SFX";   // the key the menu's effects switch writes

} // namespace

float effectsLevel() { return Prefs::hasKey(kEffectsKey) && Prefs::getInt(kEffectsKey) == 0 ? 0.0f : 1.0f; }

} // namespace qb
