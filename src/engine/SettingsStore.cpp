#include "engine/SettingsStore.h"

#include <algorithm>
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
        values_.clear();
        log_.write(LogLevel::Error,
                   formatPlaceholders("Settings file {0} is not valid: {1}; using defaults", {file.string(), e.what()}));
    }
}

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

const Json* SettingsStore::find(std::string_view key, const char* expected, bool (Json::*isType)() const noexcept) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (!(it->second.*isType)()) {
        log_.write(LogLevel::Error, formatPlaceholders("Setting \"{0}\" in {1} should be {2}; using its default",
                                                       {std::string(key), file_.string(), expected}));
        return nullptr;
    }
    return &it->second;
}

std::string SettingsStore::text(const TextSetting& setting) const {
    const Json* value = find(setting.key, "a string", &Json::is_string);
    return value ? value->get<std::string>() : std::string(setting.fallback);
}

bool SettingsStore::flag(const FlagSetting& setting) const {
    const Json* value = find(setting.key, "true or false", &Json::is_boolean);
    return value ? value->get<bool>() : setting.fallback;
}

double SettingsStore::number(const NumberSetting& setting) const {
    const Json* value = find(setting.key, "a number", &Json::is_number);
    double number = value ? value->get<double>() : setting.fallback;
    if (!std::isfinite(number)) number = setting.fallback;
    return std::clamp(number, setting.min, setting.max);
}

} // namespace qb
