/*
 * Checks host names, reverse-domain identifiers and https addresses, and percent-encodes text for
 * use inside an address. The checks share one splitter that hands dot-separated parts to a rule
 * for labels or identifiers. The address check narrows the text step by step, from scheme to
 * authority to port to host, and refuses at the first mismatch. Nothing here keeps state or
 * resolves a name.
 */
#include "platform/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace qb::WebAddress {
namespace {

constexpr std::size_t kMaxAddress = 4096;
// These two are the DNS limits for a whole name and for one label.
constexpr std::size_t kMaxHost = 253;
constexpr std::size_t kMaxLabel = 63;
// Enough for 65535, the highest port number.
constexpr std::size_t kMaxPortDigits = 5;

// The cast matters: passing a negative char to isalpha is undefined.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUnreserved(char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Calls `part` for each dot-separated part; false at the first it refuses (an empty one too).
template <class Part>
bool everyPart(std::string_view text, Part&& part) {
    for (;;) {
        const std::size_t dot = text.find('.');
        // Without a further dot, substr takes all that remains, so the last part is tested before
        // the loop ends. "a..b" yields an empty middle part.
        if (!part(text.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        text.remove_prefix(dot + 1);
    }
}

bool isLabel(std::string_view label) {
    return !label.empty() && label.size() <= kMaxLabel && label.front() != '-' && label.back() != '-' &&
           std::all_of(label.begin(), label.end(), [](char c) { return isLetter(c) || isDigit(c) || c == '-'; });
}

bool isIdentifierPart(std::string_view part) {
    return !part.empty() && isLetter(part.front()) &&
           std::all_of(part.begin(), part.end(), [](char c) { return isLetter(c) || isDigit(c) || c == '_'; });
}

// Only the text is lowered, so the prefix must be given in lower case. The length test comes first
// because the comparison reads that many characters of the text.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char want, char have) { return std::tolower(static_cast<unsigned char>(have)) == want; });
}

} // namespace

bool isHostName(std::string_view text) { return !text.empty() && text.size() <= kMaxHost && everyPart(text, isLabel); }

bool isReverseDomain(std::string_view text) {
    return text.find('.') != std::string_view::npos && everyPart(text, isIdentifierPart);
}

bool isSafe(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (address.size() > kMaxAddress || !startsWithNoCase(address, kScheme)) return false;
    const bool printable = std::all_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and non-ASCII bytes. Some URL parsers read a
        // backslash as a slash, which would end the host at a different place than here.
        return byte > 32 && byte < 127 && c != '\\';
    });
    if (!printable) return false;
    std::string_view authority = address.substr(kScheme.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // No user info: "https://good.example@evil.example" goes to evil.example.
    std::string_view host = authority;
    // An "@" is in neither a label nor a port, so user info fails one of the two checks. Bracketed
    // IPv6 hosts fail likewise.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > kMaxPortDigits || !std::all_of(port.begin(), port.end(), isDigit)) return false;
        host = authority.substr(0, colon);
    }
    return isHostName(host);
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". A "/" is 0x2F and becomes "%2F", which
// keeps it from splitting the path.
std::string encodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

} // namespace qb::WebAddress
