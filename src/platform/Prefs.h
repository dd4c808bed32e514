#pragma once
// The preference store: integers by string key, kept between runs.
#include <initializer_list>
#include <string_view>

namespace qb::Prefs {

int getInt(std::string_view key);                 // 0 when missing
int getInt(std::string_view key, int fallback);
void setInt(std::string_view key, int value);
struct Entry {
    std::string_view key;
    int value;
};
// Several keys as one change: whatever happens, the store keeps all of them or none.
void setInts(std::initializer_list<Entry> entries);
bool hasKey(std::string_view key);
void flush();

} // namespace qb::Prefs
