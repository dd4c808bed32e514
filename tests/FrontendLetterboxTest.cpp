// The 16:9 picture inside windows of every shape, and window points taken back to the canvas.
#include "frontend/Letterbox.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FitCase {
    int windowWidth, windowHeight;
    qb::Letterbox expected;
};

TEST(LetterboxFit, TheLargestCentred16By9BoxLeavesBarsOnTheSpareSides) {
    const FitCase cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},    // exact
        {1280, 720, {0, 0, 1280, 720}},
        {1280, 1024, {0, 152, 1280, 720}},   // taller: bars above and below
        {2560, 1080, {320, 0, 1920, 1080}},  // wider: bars left and right
        {844, 390, {75, 0, 693, 390}},       // a phone held sideways (19.5:9), as the web page has it
        {1024, 768, {0, 96, 1024, 576}},     // a 4:3 tablet: the canvas, and so its layout, is the same
        {801, 451, {0, 0, 801, 451}},        // rounding keeps the box inside
        {1, 1000, {0, 499, 1, 1}},
        {0, 720, {0, 0, 0, 0}},              // a minimised window
    };
    for (const FitCase& c : cases) {
        qb::Letterbox box = qb::Letterbox::fit(c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(box.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_LE(box.x + box.width, c.windowWidth);
        EXPECT_LE(box.y + box.height, c.windowHeight);
    }
}

TEST(LetterboxCanvas, WindowPointsMapOntoTheCanvasAndTheBarsMapNowhere) {
    qb::Letterbox box = qb::Letterbox::fit(2560, 1080);   // bars of 320 on each side
    struct Row {
        float x, y;
        std::optional<qb::Vec2> canvas;
    };
    const Row rows[] = {
        {320, 0, qb::Vec2{0, 0}},
        {2240, 1080, qb::Vec2{1920, 1080}},
        {1280, 540, qb::Vec2{960, 540}},
        {100, 540, std::nullopt},
        {2300, 540, std::nullopt},
        {1280, -1, std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), 540, std::nullopt},
    };
    for (const Row& row : rows) {
        auto canvas = box.toCanvas(row.x, row.y);
        ASSERT_EQ(canvas.has_value(), row.canvas.has_value()) << row.x << "," << row.y;
        if (canvas) {
            EXPECT_EQ(*canvas, *row.canvas) << row.x << "," << row.y;
        }
    }
    qb::Letterbox small = qb::Letterbox::fit(640, 480);   // 640x360 at y 60
    auto point = small.toCanvas(320, 240);
    ASSERT_TRUE(point);
    EXPECT_FLOAT_EQ(point->x, 960);
    EXPECT_FLOAT_EQ(point->y, 540);
    EXPECT_FLOAT_EQ(small.scale(), 1.0f / 3);
    EXPECT_FALSE(qb::Letterbox::fit(0, 0).toCanvas(0, 0)) << "no picture, no canvas";
}

} // namespace
