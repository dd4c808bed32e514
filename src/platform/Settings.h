#pragma once
// Settings of the build (identifiers, addresses, switches), read from the settings file.
// Each is declared once, where it is used, with its type and fallback.
#include <string>
#include <string_view>

namespace qb {

struct TextSetting {
    std::string_view key;
    std::string_view fallback = "";
};

struct FlagSetting {
    std::string_view key;
    bool fallback = false;
};

struct NumberSetting {
    std::string_view key;
    double fallback = 0;
    double min = 0;
    double max = 1;
};

namespace Settings {

std::string get(const TextSetting& setting);
bool get(const FlagSetting& setting);
double get(const NumberSetting& setting);   // clamped to its range

} // namespace Settings
} // namespace qb
