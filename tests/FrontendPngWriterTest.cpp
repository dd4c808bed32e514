// Screenshots as PNG files: a header any reader accepts and the pixels back out as they went in.
#include "support/TempDir.h"

#include "frontend/PngWriter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> body;
    std::uint32_t crc;
};

std::vector<Chunk> chunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = big32(png, at);
        std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        std::vector<std::uint8_t> body(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                       png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        out.push_back({type, body, big32(png, at + 8 + length)});
        at += 12 + length;
    }
    return out;
}

// Unpacks the stored deflate blocks the writer makes.
std::vector<std::uint8_t> unstore(const std::vector<std::uint8_t>& zlib) {
    std::vector<std::uint8_t> out;
    std::size_t at = 2;
    while (true) {
        bool last = zlib.at(at) & 1;
        std::size_t length = zlib.at(at + 1) | static_cast<std::size_t>(zlib.at(at + 2)) << 8;
        std::size_t check = zlib.at(at + 3) | static_cast<std::size_t>(zlib.at(at + 4)) << 8;
        EXPECT_EQ(length ^ 0xFFFF, check);
        out.insert(out.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
        at += 5 + length;
        if (last) break;
    }
    EXPECT_EQ(at + 4, zlib.size()) << "the checksum closes the stream";
    return out;
}

TEST(PngWriterEncode, HeaderChunksAndPixelsRoundTrip) {
    // Wide enough that the pixels need more than one stored block.
    const int width = 200, height = 120;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> png = qb::encodePng(width, height, rgb);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    auto parts = chunks(png);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].type, "IHDR");
    EXPECT_EQ(big32(parts[0].body, 0), 200u);
    EXPECT_EQ(big32(parts[0].body, 4), 120u);
    EXPECT_EQ(parts[0].body[8], 8);
    EXPECT_EQ(parts[0].body[9], 2) << "truecolour";
    EXPECT_EQ(parts[2].type, "IEND");
    EXPECT_EQ(parts[2].crc, 0xAE426082u) << "every PNG ends with this checksum";

    std::vector<std::uint8_t> raw = unstore(parts[1].body);
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(height * (1 + width * 3)));
    for (int row = 0; row < height; ++row) {
        const std::size_t at = static_cast<std::size_t>(row * (1 + width * 3));
        EXPECT_EQ(raw[at], 0) << "no filter";
        EXPECT_TRUE(std::equal(raw.begin() + static_cast<std::ptrdiff_t>(at + 1), raw.begin() + static_cast<std::ptrdiff_t>(at + 1 + width * 3),
                               rgb.begin() + row * width * 3));
    }
}

TEST(PngWriterEncode, APictureThatDoesNotAddUpIsRefusedAndNothingIsWritten) {
    EXPECT_TRUE(qb::encodePng(2, 2, std::vector<std::uint8_t>(11)).empty());
    EXPECT_TRUE(qb::encodePng(0, 5, {}).empty());
    TempDir dir;
    auto file = dir.path() / "shot.png";
    EXPECT_FALSE(qb::writePng(file, -1, 1, {}).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(qb::writePng(dir.path() / "no" / "such" / "folder.png", 1, 1, {1, 2, 3}).empty());
    EXPECT_EQ(qb::writePng(file, 1, 1, {1, 2, 3}), "");
    EXPECT_GT(std::filesystem::file_size(file), 8u);
}

} // namespace
