/*
 * Loads JSON data files and reads typed values out of them, turning misfits into SceneDataError
 * with the place where they occur. Text passes a size check and a nesting check before it reaches
 * the parser. A SceneValue then walks the tree: each step down yields a new value with a longer
 * pointer and the same generated copy, and the typed reads check the kind before converting. These
 * values point into the DataFile and the copy without owning them, so both must stay in place
 * while any value is in use.
 */
#include "engine/SceneValue.h"

#include "engine/SceneLibrary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace qb {
namespace {

// Bounds that keep a bad file from exhausting memory or the stack.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// A file nested exactly 200 deep passes; 201 is refused.
constexpr int kMaxJsonDepth = 200;

// The deepest nesting of lists and objects in `text`, counted only up to `limit + 1`. Exact for
// well-formed JSON; the parser refuses anything else in its own words.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size() && deepest <= limit; ++at) {
        const char c = text[at];
        // Brackets inside strings don't count: {"a": "[["} has depth 1.
        if (inString) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// JSON pointer escaping of one key.
std::string escapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        // Both characters are handled in a single pass, so the "~" of an inserted "~1" isn't
        // escaped again: "a/b~c" becomes "a~1b~0c".
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// The whole text must be one int: "12" gives 12 and "-3" gives -3, while "", "12a", " 12", "+12"
// and values beyond int give nothing.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two hex digits per channel; "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha left
// at 1. The length test guarantees that every digit has its partner at i + 1.
std::optional<Color> parseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Rebuilds the value recursively with its strings substituted. Object keys are kept as written,
// and numbers, booleans and null are copied unchanged.
Json substituteAll(const Json& json, const GeneratedCopy& copy) {
    if (json.is_string()) return substituteIndex(json.get_ref<const std::string&>(), copy);
    if (json.is_array()) {
        Json out = Json::array();
        for (const Json& item : json) out.push_back(substituteAll(item, copy));
        return out;
    }
    if (json.is_object()) {
        Json out = Json::object();
        for (auto it = json.begin(); it != json.end(); ++it) out[it.key()] = substituteAll(it.value(), copy);
        return out;
    }
    return json;
}

} // namespace

DataFile readDataFile(const std::filesystem::path& dataDir, std::string name) {
    auto path = dataDir / name;
    std::error_code error;
    // The error_code overloads keep the filesystem library from throwing its own exceptions, so
    // callers have just SceneDataError to handle. A directory of that name also counts as missing.
    if (!std::filesystem::is_regular_file(path, error)) throw SceneDataError(name, "", "missing file");
    auto bytes = std::filesystem::file_size(path, error);
    if (error || bytes > kMaxFileBytes) throw SceneDataError(name, "", "the file is too big to read");
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw SceneDataError(name, "", "the file cannot be read");
    return parseDataFile(std::move(name), text);
}

DataFile parseDataFile(std::string name, std::string_view text) {
    // Checked here as well because text can arrive without passing through readDataFile.
    if (text.size() > kMaxFileBytes) throw SceneDataError(name, "", "the file is too big to read");
    // Counted before parsing: the parser's own per-value hook makes long lists quadratic.
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        throw SceneDataError(name, "", "malformed JSON: nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    }
    try {
        Json root = Json::parse(text);
        return DataFile{std::move(name), std::move(root)};
    } catch (const Json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string message = e.what();
        if (auto end = message.find("] "); message.starts_with("[json.exception") && end != std::string::npos) {
            message.erase(0, end + 2);
        }
        throw SceneDataError(name, "", "malformed JSON: " + message);
    }
}

// With index 2 and first 5, "Row{i}-{n}" becomes "Row2-7". Inserted digits aren't scanned again,
// and other braces stay as they are.
std::string substituteIndex(std::string_view text, const GeneratedCopy& copy) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // compare shortens its range at the end of the text, so a trailing "{i" is copied
        // literally and nothing past the end is read.
        if (text.compare(at, 3, "{i}") == 0) {
            out += std::to_string(copy.index);
            at += 2;
        } else if (text.compare(at, 3, "{n}") == 0) {
            // Widened before adding, so a large first plus index can't overflow int.
            out += std::to_string(static_cast<long long>(copy.first) + copy.index);
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

void SceneValue::fail(const std::string& problem) const { throw SceneDataError(file_->name, place(), problem); }

void SceneValue::requireObject() const {
    if (!json_->is_object()) fail(std::string("expected an object, not ") + json_->type_name());
}

void SceneValue::requireList() const {
    if (!json_->is_array()) fail(std::string("expected a list, not ") + json_->type_name());
}

SceneValue SceneValue::memberAt(std::string_view key, const Json& json) const {
    return SceneValue(*file_, json, pointer_ + "/" + escapeKey(key), copy_);
}

// Nothing is returned just for an absent key; a key whose value is null is still found, and a
// value that isn't an object fails.
std::optional<SceneValue> SceneValue::find(std::string_view key) const {
    requireObject();
    auto it = json_->find(key);
    if (it == json_->end()) return std::nullopt;
    return memberAt(key, *it);
}

SceneValue SceneValue::member(std::string_view key) const {
    auto found = find(key);
    // fail doesn't return, so the dereference below always has a value.
    if (!found) fail("missing \"" + std::string(key) + "\"");
    return *found;
}

std::size_t SceneValue::size() const {
    requireList();
    return json_->size();
}

SceneValue SceneValue::entry(std::size_t index) const {
    requireList();
    if (index >= json_->size()) fail("no entry " + std::to_string(index));
    return SceneValue(*file_, (*json_)[index], pointer_ + "/" + std::to_string(index), copy_);
}

void SceneValue::checkKeys(std::span<const std::string_view> allowed) const {
    requireObject();
    for (auto it = json_->begin(); it != json_->end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            // The error is placed at the offending key rather than at its object: an unknown
            // "nmae" in "/objects/0" is reported at "/objects/0/nmae".
            memberAt(it.key(), it.value()).fail("unknown key \"" + it.key() + "\"");
        }
    }
}

std::string SceneValue::text() const {
    if (!json_->is_string()) fail("expected a string");
    const auto& raw = json_->get_ref<const std::string&>();
    return copy_ ? substituteIndex(raw, *copy_) : raw;
}

bool SceneValue::flag() const {
    if (!json_->is_boolean()) fail("expected true or false");
    return json_->get<bool>();
}

float SceneValue::number() const {
    if (!json_->is_number()) fail("expected a number");
    double value = json_->get<double>();
    // The range is checked as a double, before narrowing: 1e39 is a valid double but exceeds the
    // largest float, about 3.4e38.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) fail("number out of range");
    return static_cast<float>(value);
}

int SceneValue::integer() const {
    // A string counts as an integer only inside a copy: "{n}" with first 1 and index 4 reads 5.
    // Elsewhere it falls through to the kind check, which also refuses 3.0 because the parser
    // stores it as a float.
    if (copy_ && json_->is_string()) {
        if (auto value = parseInt(text())) return *value;
        fail("expected an integer, not \"" + text() + "\"");
    }
    if (!json_->is_number_integer()) fail("expected an integer");
    // Unsigned values are compared as unsigned, because one above the int64 range would turn
    // negative if read as signed and could slip past the upper bound.
    if (json_->is_number_unsigned()) {
        auto value = json_->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) fail("integer out of range");
        return static_cast<int>(value);
    }
    auto value = json_->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) fail("integer out of range");
    return static_cast<int>(value);
}

// Gives the item its own pointer, so the bad entry in [1, "x"] is reported at "/1" below the list
// instead of at the list.
float SceneValue::component(const Json& json, std::size_t index) const {
    return SceneValue(*file_, json, pointer_ + "/" + std::to_string(index), copy_).number();
}

Vec2 SceneValue::vec2() const {
    if (!json_->is_array() || json_->size() != 2) fail("expected [x, y]");
    return {component((*json_)[0], 0), component((*json_)[1], 1)};
}

Vec3 SceneValue::vec3() const {
    if (!json_->is_array() || json_->size() != 3) fail("expected [x, y, z]");
    return {component((*json_)[0], 0), component((*json_)[1], 1), component((*json_)[2], 2)};
}

Color SceneValue::color() const {
    if (json_->is_string()) {
        if (auto parsed = parseHexColor(json_->get_ref<const std::string&>())) return *parsed;
        fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (!json_->is_array() || json_->size() < 3 || json_->size() > 4) fail("expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so a list of three channels is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < json_->size(); ++i) {
        channels[i] = component((*json_)[i], i);
        if (channels[i] < 0 || channels[i] > 1) entry(i).fail("colour channels go from 0 to 1");
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Json SceneValue::substituted() const { return copy_ ? substituteAll(*json_, *copy_) : *json_; }

} // namespace qb
