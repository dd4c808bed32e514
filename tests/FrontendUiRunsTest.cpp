// The canvas's triangles cut into runs of fills (see-through or opaque) and of glyphs, in the
// order they were painted.
#include "frontend/UiRuns.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using qb::UiRun;
using qb::UiVertex;

namespace {

// One letter a vertex: 's' a see-through plain colour, 'o' an opaque one, 'g' an atlas place,
// 'z' the atlas's corner (u = 0), 'n' a u that is not a number; all but 's' at alpha 1.
std::vector<UiVertex> verticesOf(const std::string& letters) {
    std::vector<UiVertex> out;
    for (char letter : letters) {
        UiVertex vertex{0, 0, {}};
        if (letter == 's') vertex.color.a = 0.5f;
        if (letter == 'g') vertex.u = vertex.v = 0.5f;
        if (letter == 'z') vertex.u = vertex.v = 0;
        if (letter == 'n') vertex.u = std::numeric_limits<float>::quiet_NaN();
        out.push_back(vertex);
    }
    return out;
}

TEST(UiRuns, TrianglesGroupIntoRunsOfOneKindInPaintedOrder) {
    struct Case {
        std::string letters;
        std::vector<UiRun> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"ssssss", {{0, 6, false}}},
        {"gggggg", {{0, 6, true}}},
        // a panel, its text, the next panel: the text stays between them
        {"ssssssggggggsss", {{0, 6, false}, {6, 6, true}, {12, 3, false}}},
        {"gggsssggg", {{0, 3, true}, {3, 3, false}, {6, 3, true}}},
        {"sgs", {{0, 3, true}}},    // one corner in the atlas is enough
        {"zzz", {{0, 3, true}}},    // the atlas's first texel is a place in it
        {"nnnooo", {{0, 6, false, true}}},
        {"sssgg", {{0, 3, false}}},   // a part-triangle is never drawn
        {"ss", {}},
        // only fills at full alpha everywhere are drawn without blending
        {"sssoooooosss", {{0, 3, false, false}, {3, 6, false, true}, {9, 3, false, false}}},
        {"oosooo", {{0, 3, false, false}, {3, 3, false, true}}},
        {"gggooo", {{0, 3, true, false}, {3, 3, false, true}}},
    };
    std::vector<UiRun> runs{{7, 7, true}};   // one list for all cases, as from frame to frame
    for (const Case& c : cases) {
        qb::splitUiRuns(verticesOf(c.letters), runs);
        EXPECT_EQ(runs, c.runs) << c.letters;
    }
}

TEST(UiRuns, TheCanvasFillsAndGlyphsLandInTheirOwnRuns) {
    qb::UiCanvas canvas;
    canvas.rect({0, 0, 400, 200}, {0.1f, 0.1f, 0.1f, 0.8f});
    canvas.glyph({10, 10, 20, 30}, {0, 0, 0.1f, 0.1f}, {});
    canvas.glyph({30, 10, 20, 30}, {0.1f, 0, 0.1f, 0.1f}, {});
    canvas.ring({0, 0, 400, 200}, 4, {});
    std::vector<UiRun> runs;
    qb::splitUiRuns(canvas.vertices(), runs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].textured);
    EXPECT_FALSE(runs[0].opaque);
    EXPECT_TRUE(runs[1].textured);
    EXPECT_EQ(runs[1].count, 12u);   // two quads
    EXPECT_FALSE(runs[2].textured);
    EXPECT_TRUE(runs[2].opaque);
    EXPECT_EQ(runs[2].first + runs[2].count, canvas.vertices().size());
}

} // namespace
