// Text from the game's font file: finding it, measuring with it, and drawing it from an atlas of
// glyphs rasterised at the size they are shown.
#include "support/TempDir.h"

#include "frontend/GameFont.h"
#include "frontend/TextLayout.h"
#include "frontend/UiPainter.h"
#include "frontend/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>

using qb::CanvasRect;
using qb::Text;

namespace {

// How many replacements come out depends on where the bytes stop being a possible start of a
// character. E2 82 is a good start cut short and gives one, while ED may not be followed by A0, so
// the surrogate's three bytes give one each.
TEST(FontUtf8, CharactersDecodeAndEveryBrokenSequenceIsOneReplacement) {
    struct Row {
        std::string text;
        std::u32string expected;
    };
    // The literal is split before "5" because a hex escape takes in every hex digit after it, and
    // AC5 would be read as one number.
    const std::vector<Row> rows{
        {"Coins", U"Coins"},
        {"caf\xC3\xA9 \xE2\x82\xAC" "5", U"caf\u00E9 \u20AC5"},
        {"\xF0\x9F\x9A\x9C", U"\U0001F69C"},
        {"\xFF\xFE", {qb::kReplacement, qb::kReplacement}},
        {"a\xE2\x82", {U'a', qb::kReplacement}},            // cut short at the end
        {"\xC0\xAF", {qb::kReplacement, qb::kReplacement}},  // overlong '/'
        {"\xED\xA0\x80", {qb::kReplacement, qb::kReplacement, qb::kReplacement}},   // a surrogate
    };
    for (const Row& row : rows) EXPECT_EQ(qb::decodeUtf8(row.text), row.expected) << row.text;
    std::string back;
    // Looping over a literal also visits its closing zero, which is why the expected string ends
    // in '\0'.
    for (char32_t c : U"caf\u00E9 \u20AC\U0001F69C") qb::appendUtf8(back, c);
    EXPECT_EQ(back, std::string("caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x9A\x9C") + '\0');
}

TEST(GameFont, AMissingOrBrokenFontFileIsSaidAndNothingIsLoaded) {
    TempDir dir;
    const auto notAFont = dir.path() / "notes.ttf";
    std::ofstream(notAFont) << "not a font at all";
    qb::LoadedFont missing = qb::loadGameFont({dir.path() / "nowhere.ttf"});
    EXPECT_EQ(missing.atlas, nullptr);
    EXPECT_NE(missing.problem.find("nowhere.ttf"), std::string::npos) << missing.problem;
    // A missing file doesn't end the search: the next place is tried, and the report must name the
    // file that was there but could not be read as a font.
    qb::LoadedFont broken = qb::loadGameFont({dir.path() / "nowhere.ttf", notAFont});
    EXPECT_EQ(broken.atlas, nullptr);
    EXPECT_NE(broken.problem.find("notes.ttf"), std::string::npos) << broken.problem;
    EXPECT_EQ(qb::gameFontPlaces("/my/own.ttf"), std::vector<std::filesystem::path>{"/my/own.ttf"}) << "a chosen file is the only place";
}

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        qb::LoadedFont font = qb::loadGameFont(qb::gameFontPlaces(nullptr));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `atlas`
        // without checking it. The machine must have a font in one of the default places.
        ASSERT_NE(font.atlas, nullptr) << font.problem;
        atlas = std::move(font.atlas);
    }
    // The quads a text's glyphs are drawn in.
    std::vector<CanvasRect> quads(const qb::TextBlock& block) {
        // The canvas is new on each call but the atlas is shared, so calling this also rasterises
        // glyphs; some tests below call it for that alone.
        qb::UiCanvas canvas;
        canvas.text(*atlas, block, {1, 1, 1, 1});
        std::vector<CanvasRect> out;
        const auto& v = canvas.vertices();
        // Each glyph is two triangles, six vertices, of which the first and third are opposite
        // corners. The i + 5 bound keeps the reads within a whole group.
        for (std::size_t i = 0; i + 5 < v.size(); i += 6) out.push_back({v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 2].y - v[i].y});
        return out;
    }
    std::unique_ptr<qb::FontAtlas> atlas;
};

TEST_F(FontAtlasTest, TheFontsOwnAdvancesMeasureTexts) {
    EXPECT_GT(atlas->width("WWWW"), atlas->width("iiii")) << "not a fixed pitch";
    // A text's width is the sum of its advances plus the kerning of each neighbouring pair, so
    // widths of pieces can't simply be added.
    EXPECT_FLOAT_EQ(atlas->width("ab"), atlas->width("a") + atlas->width("b") + atlas->face().kerning('a', 'b'));
    EXPECT_FLOAT_EQ(atlas->width("\xE2\x98\x83"), atlas->width("?")) << "a character the font lacks is measured as drawn, as '?'";
    // Heights are fractions of the text size, so capitals and descenders together must fit within
    // 1.
    EXPECT_GT(atlas->capHeight(), 0.4f);
    EXPECT_LT(atlas->capHeight() + atlas->descent(), 1.0f);
    // The tab becomes a space, the carriage return is dropped, the newline stays, and the control
    // character and the broken byte each become '?'.
    EXPECT_EQ(atlas->printable("a\tb\r\n\x07\xFF"), "a b\n??");
}

// What the layout measured is where the glyphs land, at every window scale: the ink stays in the
// block's bounds, and each glyph's texels meet the screen's pixels one to one.
TEST_F(FontAtlasTest, GlyphsAreDrawnWhereTheLayoutMeasuredThemAtTheSizeTheyAreShown) {
    const CanvasRect area{100, 100, 520, 120};
    for (float scale : {0.5f, 2.0f / 3.0f, 1.0f, 2.0f}) {
        atlas->setScale(scale);
        for (const char* text : {"Settings", "Not enough coins", "5500", "Wheat levels"}) {
            qb::TextBlock block = qb::layoutText(*atlas, text, 60, Text::Align::Center, area);
            EXPECT_GE(block.bounds.x, area.x - 0.01f);
            EXPECT_LE(block.bounds.x + block.bounds.width, area.x + area.width + 0.01f);
            EXPECT_LE(block.bounds.y + block.bounds.height, area.y + area.height + 0.01f);
            // One screen pixel in canvas units: 2 at scale 0.5, 0.5 at scale 2. The slack below
            // combines it with a share of block.size, the size the layout settled on, because ink
            // may reach a little past its advance.
            const float pixel = 1 / scale;
            for (const CanvasRect& q : quads(block)) {
                EXPECT_GE(q.x, block.bounds.x - 2 * pixel - 0.06f * block.size) << text << " at " << scale;
                EXPECT_LE(q.x + q.width, block.bounds.x + block.bounds.width + 2 * pixel + 0.06f * block.size) << text << " at " << scale;
                EXPECT_GE(q.y, block.bounds.y - 0.15f * block.size) << text << " at " << scale;
                EXPECT_LE(q.y + q.height, block.bounds.y + block.bounds.height + 2 * pixel) << text << " at " << scale;
                // Multiplying by the scale gives screen pixels. At scale 2 an x of 100.5 is pixel
                // 201 and passes, though it isn't whole on the canvas.
                EXPECT_NEAR(q.x * scale, std::round(q.x * scale), 1e-3f) << "on a whole screen pixel";
            }
        }
    }
}

TEST_F(FontAtlasTest, GlyphsAreRasterisedOncePerSizeAndAFullAtlasStartsAgain) {
    atlas->setScale(1);
    const qb::TextBlock block = qb::layoutText(*atlas, "Garage", 44, Text::Align::Left, {0, 0, 600, 100});
    quads(block);
    const std::size_t once = atlas->glyphCount();
    EXPECT_EQ(once, 5u) << "G a r g e";
    // Taking the rows also clears them, so the second call further down reports just what was
    // added since this one.
    auto [first, end] = atlas->takeChangedRows();
    EXPECT_LT(first, end) << "new glyphs are rows to upload";
    quads(block);
    EXPECT_EQ(atlas->glyphCount(), once) << "drawn again from the atlas";
    EXPECT_EQ(atlas->takeChangedRows().second, 0) << "nothing new to upload";
    atlas->setScale(2);
    quads(block);
    // Size 44 at scale 2 needs glyphs of 88 pixels, which are stored beside the five already
    // there, making ten.
    EXPECT_EQ(atlas->glyphCount(), 2 * once) << "a bigger window rasterises them at its size";

    // Ever bigger sizes fill the atlas: what does not fit is left out, never drawn from stale texels.
    std::size_t drawn = 0;
    // No frame begins inside this loop, so the glyphs of each size pile up in the atlas. `drawn`
    // holds the count plus one, so that a pass that draws no glyph at all still ends the loop.
    for (int size = 100; size < 600 && !drawn; size += 7) {
        atlas->setScale(1);
        // The area is far larger than the text, so the layout has no cause to shrink or wrap it,
        // and a missing quad means the atlas had no room.
        auto all = quads(qb::layoutText(*atlas, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", static_cast<float>(size), Text::Align::Left, {0, 0, 1e5f, 1e4f}));
        if (all.size() < 26) drawn = all.size() + 1;
    }
    ASSERT_GT(drawn, 0u) << "the atlas never filled";
    // Clearing waits for a new frame because quads already drawn in this one still point at their
    // places in the atlas.
    atlas->beginFrame();
    EXPECT_EQ(atlas->glyphCount(), 0u) << "it starts again on the next frame";
    EXPECT_EQ(atlas->takeChangedRows(), std::make_pair(0, qb::FontAtlas::kSide)) << "and the whole texture is sent again";
}

} // namespace
