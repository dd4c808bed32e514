#pragma once
// One value of scene data together with where it sits, so that every misfit can be reported
// as a SceneDataError naming the file, the JSON pointer and the problem.
#include "engine/FieldJson.h"
#include "platform/Math.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qb {

// A parsed data file; `name` is its path below the data folder ("scenes/GamePlay.json").
struct DataFile {
    std::string name;
    Json root;
};

// Reads and parses dataDir/name; a missing, oversized or malformed file is a SceneDataError.
DataFile readDataFile(const std::filesystem::path& dataDir, std::string name);
// The same for text already read (the scene-data fuzzer).
DataFile parseDataFile(std::string name, std::string_view text);

// One copy made by a generator. Strings inside it read "{i}" as `index` and "{n}" as index + 1;
// its label (" (copy 7)", after those of any enclosing copies) is added to places in it. A scene
// holds one per copy until it is built, so the label is spelt out only for an error.
struct GeneratedCopy {
    int index = 0;
    int first = 1;                          // what "{n}" reads for the first copy
    const GeneratedCopy* outer = nullptr;   // the copy the generator itself sits in
    std::string label() const { return (outer ? outer->label() : "") + " (copy " + std::to_string(index) + ")"; }
};

// "{i}" becomes `index`, "{n}" becomes first + index.
std::string substituteIndex(std::string_view text, const GeneratedCopy& copy);

class SceneValue {
public:
    SceneValue(const DataFile& file, const Json& json, std::string pointer, const GeneratedCopy* copy = nullptr)
        : file_(&file), json_(&json), pointer_(std::move(pointer)), copy_(copy) {}

    const Json& json() const { return *json_; }
    const DataFile& file() const { return *file_; }
    const std::string& pointer() const { return pointer_; }
    const GeneratedCopy* copy() const { return copy_; }
    std::string place() const { return copy_ ? pointer_ + copy_->label() : pointer_; }
    SceneValue inCopy(const GeneratedCopy* copy) const { return SceneValue(*file_, *json_, pointer_, copy); }

    // Members of an object value and entries of a list value; the value's kind is checked.
    std::optional<SceneValue> find(std::string_view key) const;
    SceneValue member(std::string_view key) const;   // missing: an error
    std::size_t size() const;                        // of a list
    SceneValue entry(std::size_t index) const;
    // An object holding no keys but these.
    void checkKeys(std::span<const std::string_view> allowed) const;
    void checkKeys(std::initializer_list<std::string_view> allowed) const { checkKeys({allowed.begin(), allowed.size()}); }
    template <class Visit>
    void forEachMember(Visit&& visit) const {
        requireObject();
        for (auto it = json_->begin(); it != json_->end(); ++it) visit(it.key(), memberAt(it.key(), it.value()));
    }

    // Typed reads. Inside a generated copy, strings are substituted, and an integer may be
    // written as a string such as "{n}".
    std::string text() const;
    bool flag() const;
    float number() const;
    int integer() const;
    Vec2 vec2() const;
    Vec3 vec3() const;
    Color color() const;
    // The whole value with every string substituted (the value itself outside copies).
    Json substituted() const;

    [[noreturn]] void fail(const std::string& problem) const;
    void requireObject() const;
    void requireList() const;

private:
    SceneValue memberAt(std::string_view key, const Json& json) const;
    float component(const Json& json, std::size_t index) const;

    const DataFile* file_;
    const Json* json_;
    std::string pointer_;
    const GeneratedCopy* copy_;
};

} // namespace qb
