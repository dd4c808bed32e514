#pragma once
// The build's settings file: a JSON object whose nested keys read as "group.key".
#include "engine/FieldJson.h"
#include "engine/LogBuffer.h"

#include "platform/Settings.h"

#include <filesystem>
#include <map>
#include <set>

namespace qb {

class SettingsStore {
public:
    SettingsStore(const std::filesystem::path& file, LogBuffer& log);
    std::string text(const TextSetting& setting) const;
    std::string word(const WordSetting& setting) const;
    bool flag(const FlagSetting& setting) const;
    double number(const NumberSetting& setting) const;
    // Replaces one value for the run (tests, the driver).
    void override(const std::string& key, Json value) { values_[key] = std::move(value); }
    const std::filesystem::path& file() const { return file_; }

private:
    const Json* find(std::string_view key, const char* expected, bool (Json::*isType)() const noexcept) const;
    // Logs, once per key, that its value is refused.
    void refuse(std::string_view key, const std::string& why) const;
    void flatten(const Json& node, const std::string& prefix);

    std::filesystem::path file_;
    LogBuffer& log_;
    std::map<std::string, Json, std::less<>> values_;
    mutable std::set<std::string, std::less<>> refused_;
};

} // namespace qb
