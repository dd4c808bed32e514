#pragma once
// The one check every web address the game opens or shares passes, and the checks of the
// settings the store link is built from.
#include <string>
#include <string_view>

namespace qb::WebAddress {

// https, then a host name (an optional port after it), no user info, and nothing but printable
// bytes without spaces; at most 4096 bytes.
bool isSafe(std::string_view address);

// Dot-separated labels of letters, digits and inner hyphens, 63 bytes each, 253 in all.
bool isHostName(std::string_view text);

// Two or more dot-separated parts, each a letter followed by letters, digits or underscores
// ("com.quellbrook.tractorfarm").
bool isReverseDomain(std::string_view text);

// Every byte but unreserved ones (letters, digits, "-._~") as %XX, for a part of a query.
std::string encodeComponent(std::string_view text);

} // namespace qb::WebAddress
