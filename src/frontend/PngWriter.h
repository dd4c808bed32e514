#pragma once
// Writes 8-bit RGB pictures as PNG files (uncompressed deflate blocks: screenshots only).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qb {

// `rgb` holds width × height × 3 bytes, rows from the top. An empty string on success, else
// what went wrong.
std::string writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb);

// The same picture as the bytes of a PNG file.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace qb
