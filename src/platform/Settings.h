#pragma once
// Settings of the build (identifiers, addresses, switches), read from the settings file.
// Each is declared once, where it is used, with its type and fallback.
#include <span>
#include <string>
#include <string_view>

namespace qb {

struct TextSetting {
    std::string_view key;
    std::string_view fallback = "";
    bool (*valid)(std::string_view) = nullptr;  // a value it refuses is replaced by the fallback
    std::string_view expected = "";             // what a valid value is, for the message
};

// One of a fixed set of words.
struct WordSetting {
    std::string_view key;
    std::string_view fallback;
    std::span<const std::string_view> words;
};

struct FlagSetting {
    std::string_view key;
    bool fallback = false;
};

// A number outside [min, max] is refused: the fallback is used.
struct NumberSetting {
    std::string_view key;
    double fallback = 0;
    double min = 0;
    double max = 1;
};

namespace Settings {

// A value of the wrong type or out of its setting's range is named in the log, once, and the
// setting's fallback is used instead.
std::string get(const TextSetting& setting);
std::string get(const WordSetting& setting);
bool get(const FlagSetting& setting);
double get(const NumberSetting& setting);

} // namespace Settings
} // namespace qb
