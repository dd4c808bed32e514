#pragma once
// The preference store: integers by string key, kept between runs.
#include <string_view>

namespace qb::Prefs {

int getInt(std::string_view key);                 // 0 when missing
int getInt(std::string_view key, int fallback);
void setInt(std::string_view key, int value);
bool hasKey(std::string_view key);
void flush();

} // namespace qb::Prefs
