/*
 * Loads a JSON settings file once, at construction, into a flat map from dotted names to values,
 * then answers typed queries from that map. A query looks its key up and checks the JSON type,
 * then applies the setting's own limits if it has any. A missing key gives the setting's default
 * silently, while an unsuitable value gives the default and is logged. Queries are const, so the
 * record of what was already logged is mutable.
 */
#include "engine/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace qb {

SettingsStore::SettingsStore(const std::filesystem::path& file, LogBuffer& log) : file_(file), log_(log) {
    std::ifstream in(file);
    if (!in) {
        log_.write(LogLevel::Error, formatPlaceholders("Settings file {0} cannot be read; using defaults", {file.string()}));
        return;
    }
    try {
        Json root = Json::parse(in);
        if (!root.is_object()) throw DataError("the top level is not an object");
        flatten(root, "");
    } catch (const std::exception& e) {
        // An exception part way through flattening would leave some names set, so the map is
        // emptied and all settings fall back together.
        values_.clear();
        log_.write(LogLevel::Error,
                   formatPlaceholders("Settings file {0} is not valid: {1}; using defaults", {file.string(), e.what()}));
    }
}

// {"a": {"b": 1}} is stored as "a.b" = 1. Arrays are stored whole, and an empty object leaves no
// entry.
void SettingsStore::flatten(const Json& node, const std::string& prefix) {
    for (const auto& [key, value] : node.items()) {
        std::string name = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object()) {
            flatten(value, name);
        } else {
            values_[name] = value;
        }
    }
}

void SettingsStore::refuse(std::string_view key, const std::string& why) const {
    // The insertion fails for a key already in the set, which keeps a setting queried repeatedly
    // from flooding the log.
    if (!refused_.emplace(key).second) return;
    log_.write(LogLevel::Error,
               formatPlaceholders("Setting \"{0}\" in {1} {2}; using its default", {std::string(key), file_.string(), why}));
}

const Json* SettingsStore::find(std::string_view key, const char* expected, bool (Json::*isType)() const noexcept) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    // The pointer returned below leads into the map, so callers copy the value out.
    if (!(it->second.*isType)()) {
        refuse(key, std::string("should be ") + expected);
        return nullptr;
    }
    return &it->second;
}

std::string SettingsStore::text(const TextSetting& setting) const {
    const Json* value = find(setting.key, "a string", &Json::is_string);
    if (!value) return std::string(setting.fallback);
    std::string text = value->get<std::string>();
    // A setting without a check accepts whatever string it finds.
    if (setting.valid && !setting.valid(text)) {
        refuse(setting.key, "should be " + std::string(setting.expected));
        return std::string(setting.fallback);
    }
    return text;
}

std::string SettingsStore::word(const WordSetting& setting) const {
    const Json* value = find(setting.key, "a string", &Json::is_string);
    if (!value) return std::string(setting.fallback);
    std::string word = value->get<std::string>();
    if (std::find(setting.words.begin(), setting.words.end(), word) != setting.words.end()) return word;
    std::string words;
    for (std::string_view known : setting.words) words += (words.empty() ? "\"" : ", \"") + std::string(known) + "\"";
    refuse(setting.key, "should be one of " + words);
    return std::string(setting.fallback);
}

bool SettingsStore::flag(const FlagSetting& setting) const {
    const Json* value = find(setting.key, "true or false", &Json::is_boolean);
    return value ? value->get<bool>() : setting.fallback;
}

double SettingsStore::number(const NumberSetting& setting) const {
    const Json* value = find(setting.key, "a number", &Json::is_number);
    if (!value) return setting.fallback;
    const double number = value->get<double>();
    // Both limits are inclusive: from 0 to 1, 1 is taken and 1.5 refused.
    if (std::isfinite(number) && number >= setting.min && number <= setting.max) return number;
    refuse(setting.key, "should be a number from " + Json(setting.min).dump() + " to " + Json(setting.max).dump());
    return setting.fallback;
}

} // namespace qb
