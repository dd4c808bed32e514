/*
 * Reads one scalable font through FreeType and hands out its metrics and glyph bitmaps. open()
 * works out perUnit_, which turns font units into line heights; rasterise() uses it to go back
 * from a line height to an em size. Even const methods such as advance() and rasterise() load
 * glyphs into the face's one slot, so calls on the same font must not overlap.
 */
#include "frontend/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace qb {

// The face goes before the library it belongs to. Either may be null when open() gave up part way.
struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<FontFace> FontFace::open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<FontFace> font(new FontFace);
    font->library_ = std::make_unique<Library>();
    Library& ft = *font->library_;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "FreeType did not start";
        return nullptr;
    }
    if (FT_New_Face(ft.library, file.c_str(), 0, &ft.face) != 0) {
        error = "cannot read " + file.string() + " as a font";
        return nullptr;
    }
    FT_Face face = ft.face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->height <= 0) {
        error = file.string() + " is not a scalable font";
        return nullptr;
    }
    // With a height of 1200 units, an advance of 600 becomes 0.5 and a descender of -300 becomes a
    // descent of 0.25.
    font->perUnit_ = 1.0f / static_cast<float>(face->height);
    font->descent_ = static_cast<float>(-face->descender) * font->perUnit_;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The cap height field exists from version 2 of the table on. Otherwise the top of an H
    // serves, and if that fails the default stays.
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) {
        font->capHeight_ = static_cast<float>(os2->sCapHeight) * font->perUnit_;
    } else if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) {
        font->capHeight_ = static_cast<float>(face->glyph->metrics.horiBearingY) * font->perUnit_;
    }
    font->name_ = std::string(face->family_name ? face->family_name : "?") + " " + (face->style_name ? face->style_name : "");
    return font;
}

FontFace::~FontFace() = default;

unsigned FontFace::index(char32_t c) const {
    unsigned found = FT_Get_Char_Index(library_->face, c);
    return found != 0 ? found : FT_Get_Char_Index(library_->face, U'?');
}

// Asks FreeType directly, as index() would hide a missing character behind the question mark.
bool FontFace::has(char32_t c) const { return FT_Get_Char_Index(library_->face, c) != 0; }

float FontFace::advance(char32_t c) const {
    auto [at, added] = advances_.try_emplace(c, 0.0f);
    // A glyph that fails to load stays cached with advance 0 and is not tried again.
    if (added && FT_Load_Glyph(library_->face, index(c), FT_LOAD_NO_SCALE) == 0) {
        at->second = static_cast<float>(library_->face->glyph->advance.x) * perUnit_;
    }
    return at->second;
}

float FontFace::kerning(char32_t left, char32_t right) const {
    if (!FT_HAS_KERNING(library_->face)) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(library_->face, index(left), index(right), FT_KERNING_UNSCALED, &delta) != 0) return 0;
    return static_cast<float>(delta.x) * perUnit_;
}

GlyphBitmap FontFace::rasterise(char32_t c, int pixelSize) const {
    GlyphBitmap out;
    FT_Face face = library_->face;
    // The pixel size asked for is a line advance; FreeType is asked for the em that gives it.
    const float em = static_cast<float>(pixelSize) * perUnit_ * face->units_per_EM;
    // At 72 dpi a point is a pixel, counted here in 64ths. For 30 pixels, a height of 1200 units
    // and 1000 units per em, the em is 25 and 1600 is passed.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::max(1.0f, em) * 64), 72, 72) != 0) return out;
    // Light hinting snaps only vertically, so the advances stay those the layout measured.
    if (FT_Load_Glyph(face, index(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // A source row may be padded beyond its width, so rows are copied singly and packed tight.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return out;
}

} // namespace qb
