/*
 * Builds a PNG in memory and optionally saves it. encodePng() puts a filter byte before each row,
 * wraps the rows in a zlib stream and frames the result as checksummed chunks. An empty result
 * means the picture was refused, which writePng() reports as an error before it opens the file.
 */
#include "frontend/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace qb {
namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // Built once, on the first call; each entry is the CRC effect of one byte value.
    static const auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    // Inverting on entry and exit lets an earlier result be passed back in to continue over more
    // bytes; 0 starts afresh.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& body) {
    putBig32(out, static_cast<std::uint32_t>(body.size()));
    // The checksum covers the type and body but not the length, so its start is marked after the
    // length is written.
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBig32(out, crc32(out.data() + typeAt, body.size() + 4));
}

// A zlib stream of stored blocks: no compression, but every reader takes it.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    // A stored block holds its length in 16 bits, so 70000 bytes become blocks of 65535 and 4465,
    // the second flagged as last.
    constexpr std::size_t kBlock = 65535;
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so even empty input gets the final block a stream must have.
    do {
        std::size_t size = std::min(kBlock, raw.size() - at);
        bool last = at + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        // The length is followed by its complement, both low byte first, unlike the big-endian
        // numbers elsewhere in the file.
        out.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; reducing at every step keeps both sums below 65521, so
    // they fit their 16-bit halves.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    // Widening before multiplying keeps large dimensions from overflowing int. A 2 by 2 picture
    // must bring exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) return {};
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        raw.push_back(0);   // no filter
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                   rgb.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    }
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});   // 8 bits, RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

std::string writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> bytes = encodePng(width, height, rgb);
    if (bytes.empty()) return "no picture to write";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the stream state
    // tested next.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

} // namespace qb
