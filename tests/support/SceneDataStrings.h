#pragma once
// Every string a key holds anywhere in the game's scene and model files ("icon", "clip"...),
// so that tests can check that the front end can draw or play each of them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

inline void collectStrings(const nlohmann::json& node, const std::string& key, std::set<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            if (name == key && value.is_string()) out.insert(value.get<std::string>());
            collectStrings(value, key, out);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) collectStrings(value, key, out);
    }
}

inline std::set<std::string> sceneDataStrings(const std::string& key, const std::filesystem::path& data = QB_SOURCE_DATA_DIR) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collectStrings(nlohmann::json::parse(in), key, out);
    }
    return out;
}
