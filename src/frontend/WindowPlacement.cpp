/*
 * Carries a window's place between runs as a small JSON object and decides where the window opens.
 * readPlacement hands the text to parse, which accepts it only when every number is in range; its
 * result is meant for choosePlacement, which keeps it or works out a centred default from the
 * first display. writePlacement stores the same keys that parse looks for, so the two must change
 * together.
 */
#include "frontend/WindowPlacement.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace qb {
namespace {

constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;
// These limits also keep the sums in DisplayArea::contains small: at most 65536 + 16384 for a
// placement that was read from a file.
constexpr int kMaxOffset = 65536;
constexpr std::uintmax_t kMaxFileBytes = 4096;

// The number is compared at 64 bits before it is narrowed, so 4294967296 is refused instead of
// turning into 0. A value written as 800.0 is no integer and is refused too.
std::optional<int> whole(const nlohmann::json& value, int low, int high) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<WindowPlacement> parse(const std::string& text) {
    // The false turns exceptions off: broken text gives a discarded value, which fails the object
    // test below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto field = [&](const char* name, int low, int high) {
        return doc.contains(name) ? whole(doc[name], low, high) : std::nullopt;
    };
    const auto x = field("x", -kMaxOffset, kMaxOffset), y = field("y", -kMaxOffset, kMaxOffset);
    const auto width = field("width", kMinSide, kMaxSide), height = field("height", kMinSide, kMaxSide);
    if (!x || !y || !width || !height) return std::nullopt;
    WindowPlacement out{.x = *x, .y = *y, .width = *width, .height = *height};
    // This key may be missing and then stays false, but a value of another type rejects the whole
    // placement.
    if (doc.contains("fullscreen")) {
        if (!doc["fullscreen"].is_boolean()) return std::nullopt;
        out.fullscreen = doc["fullscreen"].get<bool>();
    }
    return out;
}

} // namespace

WindowPlacement choosePlacement(const std::optional<WindowPlacement>& saved, int defaultWidth, int defaultHeight,
                                const std::vector<DisplayArea>& displays) {
    // The window must lie wholly inside one display; one that straddles two gets the default.
    if (saved && (displays.empty() || std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& d) { return d.contains(*saved); }))) {
        return *saved;
    }
    WindowPlacement out{.width = std::max(defaultWidth, 1), .height = std::max(defaultHeight, 1), .centred = true};
    // Full screen outlives a position that no longer fits.
    if (saved) out.fullscreen = saved->fullscreen;
    if (displays.empty()) return out;
    const DisplayArea& screen = displays.front();
    if (out.width > screen.width || out.height > screen.height) {
        // The smaller ratio makes both sides fit: 1600x1200 on an 800x900 display scales by
        // min(0.5, 0.75) to 800x600, and y then starts 150 below the display's top.
        const double scale = std::min(static_cast<double>(screen.width) / out.width, static_cast<double>(screen.height) / out.height);
        out.width = std::max(1, static_cast<int>(out.width * scale));
        out.height = std::max(1, static_cast<int>(out.height * scale));
    }
    out.x = screen.x + (screen.width - out.width) / 2;
    out.y = screen.y + (screen.height - out.height) / 2;
    return out;
}

std::optional<WindowPlacement> readPlacement(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::optional<WindowPlacement> placement;
    // The size is checked before reading, so a huge file is never loaded; it ends in the same log
    // line as a broken one.
    if (const auto bytes = std::filesystem::file_size(file, error); !error && bytes <= kMaxFileBytes) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        placement = parse(text.str());
    }
    if (!placement) Log::error("Window placement {0}: not a placement this game wrote; the window opens at its default size", file.string());
    return placement;
}

void writePlacement(const std::filesystem::path& file, const WindowPlacement& placement) {
    // centred is not stored, so a placement read back has it false.
    const nlohmann::json doc{{"x", placement.x}, {"y", placement.y}, {"width", placement.width}, {"height", placement.height},
                             {"fullscreen", placement.fullscreen}};
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The temporary file lies beside the real one, so the rename stays within one folder and
    // replaces the old file in one step.
    const std::filesystem::path partial = file.string() + ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << doc.dump() << '\n';
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    // The block above has closed the stream by now, and an error from making the folder also stops
    // the rename.
    if (!error) std::filesystem::rename(partial, file, error);
    if (error) Log::error("Window placement {0}: cannot write it: {1}", file.string(), error.message());
}

} // namespace qb
