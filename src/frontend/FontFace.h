#pragma once
// A TrueType font read with FreeType: its metrics, in line heights so that a text's size is its
// line advance, and its glyphs rasterised at whatever pixel size they are drawn. Needs no window.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qb {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;             // from the pen on the baseline to the bitmap's top-left, y up
    std::vector<std::uint8_t> coverage; // rows from the top
};

class FontFace {
public:
    // Null, with `error` saying why, when the file cannot be read as a font.
    static std::unique_ptr<FontFace> open(const std::filesystem::path& file, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Metrics of a text of size 1 (one line advance).
    float advance(char32_t c) const;
    float kerning(char32_t left, char32_t right) const;
    float capHeight() const { return capHeight_; }
    float descent() const { return descent_; }   // below the baseline, positive
    bool has(char32_t c) const;

    GlyphBitmap rasterise(char32_t c, int pixelSize) const;
    const std::string& name() const { return name_; }

private:
    struct Library;
    FontFace() = default;
    unsigned index(char32_t c) const;

    std::unique_ptr<Library> library_;
    float perUnit_ = 0;      // line heights per font unit
    float capHeight_ = 0.7f;
    float descent_ = 0.2f;
    std::string name_;
    mutable std::unordered_map<char32_t, float> advances_;
};

} // namespace qb
