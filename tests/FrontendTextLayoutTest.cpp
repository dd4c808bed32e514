// The built-in pixel font and how texts are laid out in their rectangles.
#include "frontend/PixelFont.h"
#include "frontend/PixelTypeface.h"
#include "frontend/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using qb::CanvasRect;
using qb::Text;

namespace {

qb::PixelTypeface pixelFont;

qb::TextBlock layout(std::string_view text, float size, Text::Align align, const CanvasRect& area) {
    return qb::layoutText(pixelFont, text, size, align, area);
}

// Gives the lit runs of all lines as rectangles in canvas units. lines and origins go in step:
// line i is drawn from origin i.
std::vector<CanvasRect> pixels(const qb::TextBlock& block) {
    std::vector<CanvasRect> out;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        for (const CanvasRect& run : qb::PixelTypeface::runs(block.lines[i], block.origins[i], block.size)) out.push_back(run);
    }
    return out;
}

// The box around the lit pixels, not around the characters' cells. It starts inside out so that
// the first run sets all four sides; a block with no pixels would give a negative width and
// height, so call it only for text that draws something.
CanvasRect bounds(const qb::TextBlock& block) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const CanvasRect& p : pixels(block)) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x + p.width);
        y1 = std::max(y1, p.y + p.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool inside(const CanvasRect& inner, const CanvasRect& outer) {
    // Allows for rounding when pixel sizes are not whole numbers.
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

TEST(TextLayoutFont, EveryPrintableCharacterHasAGlyphAndOthersFallBackToAQuestionMark) {
    for (char c = '!'; c <= '~'; ++c) {
        const auto& glyph = qb::PixelFont::glyph(c);
        EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](auto row) { return row != 0; })) << "'" << c << "' is blank";
    }
    const auto& space = qb::PixelFont::glyph(' ');
    EXPECT_TRUE(std::all_of(space.begin(), space.end(), [](auto row) { return row == 0; }));
    // A control character, DEL and a byte above 127. The last is negative where char is signed, so
    // glyph cannot use the character directly as an index.
    for (char c : {'\x01', '\x7f', static_cast<char>(0xC3)}) EXPECT_EQ(qb::PixelFont::glyph(c), qb::PixelFont::glyph('?'));
    // Only descenders reach below the baseline.
    for (char c : std::string("ABCXYZ0189acemxz")) {
        // Rows 0 to 6 stand on the baseline and rows 7 and 8 lie below it; joining the two with an
        // or checks both at once.
        EXPECT_EQ(qb::PixelFont::glyph(c)[7] | qb::PixelFont::glyph(c)[8], 0) << c;
    }
    for (char c : std::string("gjpqy")) EXPECT_NE(qb::PixelFont::glyph(c)[7], 0) << c;
}

TEST(TextLayoutFont, PrintableTextKeepsLineBreaksAndReplacesWhatTheFontLacks) {
    EXPECT_EQ(qb::printableText("Coins: 200\nNext"), "Coins: 200\nNext");
    // The literal is split before the 5 because a hex escape takes every hex digit that follows
    // it. The é is two bytes and the euro sign three, yet each gives one mark.
    EXPECT_EQ(qb::printableText("caf\xC3\xA9 \xE2\x82\xAC" "5"), "caf? ?5") << "one mark per UTF-8 character";
    // The tab becomes a space, the carriage return vanishes, the line feed stays and the bell
    // character becomes a question mark.
    EXPECT_EQ(qb::printableText("a\tb\r\n\x07"), "a b\n?");
    EXPECT_EQ(qb::printableText("\xFF\xFE"), "??") << "stray bytes";
}

TEST(TextLayoutPlace, ALineIsCentredAndAlignedAsTheTextAsks) {
    const CanvasRect area{100, 200, 600, 100};
    struct Row {
        Text::Align align;
        float left;
    };
    // "Play" at size 50: a pixel of 5, four characters 23 pixels wide, so 115 across.
    for (const Row& row : {Row{Text::Align::Left, 100}, Row{Text::Align::Center, 100 + (600 - 115) / 2.0f},
                           Row{Text::Align::Right, 700 - 115}}) {
        qb::TextBlock block = layout("Play", 50, row.align, area);
        CanvasRect box = bounds(block);
        // A font pixel is a tenth of the text size, so an unchanged 5 also shows that the text was
        // not shrunk.
        EXPECT_FLOAT_EQ(block.size / 10, 5);
        EXPECT_FLOAT_EQ(box.x, row.left);
        EXPECT_FLOAT_EQ(box.width, 115);
        // Capitals are 7 pixels, here 35 units, so the top lies at 232.5. The tail of the y hangs
        // below and does not count in the centring.
        EXPECT_FLOAT_EQ(box.y, 200 + (100 - 35) / 2.0f) << "capitals centred in the height";
    }
}

TEST(TextLayoutPlace, LongTextsWrapAtSpacesAndShrinkUntilTheyFit) {
    const CanvasRect narrow{0, 0, 300, 200};
    // Counted as for "Play", 16 characters are 95 pixels, or 380 units at a pixel of 4: too wide
    // for 300. "Not enough" takes 59 * 4 = 236 and fits.
    qb::TextBlock wrapped = layout("Not enough coins", 40, Text::Align::Center, narrow);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"Not enough", "coins"}));
    EXPECT_FLOAT_EQ(wrapped.size / 10, 4) << "wrapping alone made it fit";
    EXPECT_TRUE(inside(bounds(wrapped), narrow));

    const CanvasRect tight{0, 0, 130, 40};
    // One word has no space to break at, so only shrinking helps: 47 pixels at 3 units are 141,
    // and 130 allows less than 2.77 a pixel.
    qb::TextBlock shrunk = layout("Settings", 30, Text::Align::Center, tight);
    EXPECT_LT(shrunk.size / 10, 3);
    EXPECT_TRUE(inside(bounds(shrunk), tight));

    qb::TextBlock lines = layout("Level\nDone", 60, Text::Align::Left, {0, 0, 1000, 500});
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"Level", "Done"}));
    // The second line starts 10 pixels below the first and is 7 high, with no descender in either
    // word: 17 * 6 = 102.
    EXPECT_FLOAT_EQ(bounds(lines).height, (10 + 7) * 6.0f) << "two lines a line-advance apart";
}

TEST(TextLayoutPlace, NothingToDrawGivesNoPixelsWhateverTheNumbers) {
    const CanvasRect area{0, 0, 100, 100};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(pixels(layout("", 30, Text::Align::Center, area)).empty());
    EXPECT_TRUE(pixels(layout("   ", 30, Text::Align::Center, area)).empty());
    // Not a number fails every ordered comparison, so a plain test for size <= 0 would let it
    // through; infinity passes such a test as well.
    for (float size : {0.0f, -12.0f, nan, std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(pixels(layout("Hi", size, Text::Align::Center, area)).empty()) << size;
    }
    // An area with no width or a negative height leaves no size at which text could fit, so the
    // result is empty and the search for a size must still end.
    EXPECT_TRUE(pixels(layout("Hi", 30, Text::Align::Center, {0, 0, 0, 100})).empty());
    EXPECT_TRUE(pixels(layout("Hi", 30, Text::Align::Center, {0, 0, 100, -5})).empty());
}

TEST(TextLayoutPlace, LitPixelsOfARowJoinIntoOneRun) {
    // 'T' is a full top bar and a stem: one run for the bar, one per row of the stem.
    auto runs = pixels(layout("T", 10, Text::Align::Left, {0, 0, 100, 100}));
    // One run for the bar and six for the stem. At size 10 a font pixel is one unit, so the widths
    // below count pixels, and the top row comes first.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_FLOAT_EQ(runs[0].width, 5);
    for (std::size_t i = 1; i < 7; ++i) EXPECT_FLOAT_EQ(runs[i].width, 1);
}

} // namespace
