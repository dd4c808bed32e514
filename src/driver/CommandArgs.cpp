/*
 * Reads a command's words as checked values and throws a DriverError when a check fails. Every
 * typed reader fetches its text through word(), so a missing word ends in the usage message
 * instead of a read past the list. A word that is there but doesn't fit is quoted in the error.
 */
#include "driver/CommandArgs.h"

#include "driver/DriverError.h"

#include "engine/InQuotes.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qb {
namespace {

enum class Parsed { Ok, Malformed, OutOfRange };

// The number must fill the whole word: "12x" stops at the x and is malformed, as is "+5", since
// from_chars takes no plus sign. A well-formed number too big for T still consumes the word, which
// is how it is told apart as OutOfRange.
template <class T>
Parsed parseWhole(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, out);
    if (word.empty() || at != end || error == std::errc::invalid_argument) return Parsed::Malformed;
    return error == std::errc::result_out_of_range ? Parsed::OutOfRange : Parsed::Ok;
}

} // namespace

void CommandArgs::expectCount(std::size_t min, std::size_t max) const {
    if (words_.size() < min || words_.size() > max) failUsage();
}

void CommandArgs::failUsage() const { throw DriverError("usage: " + usage_); }

const std::string& CommandArgs::word(std::size_t index) const {
    if (index >= words_.size()) failUsage();
    return words_[index];
}

std::int64_t CommandArgs::integer(std::size_t index, std::int64_t min, std::int64_t max) const {
    const std::string& text = word(index);
    std::int64_t value = 0;
    Parsed parsed = parseWhole(text, value);
    if (parsed == Parsed::Malformed) throw DriverError(inQuotes(text) + " is not a whole number");
    // On overflow from_chars leaves `value` at 0, which may lie within the limits, so the parse
    // result has to be tested too.
    if (parsed == Parsed::OutOfRange || value < min || value > max) {
        throw DriverError(inQuotes(text) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    }
    return value;
}

int CommandArgs::int32(std::size_t index) const {
    return static_cast<int>(integer(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double CommandArgs::number(std::size_t index) const {
    const std::string& text = word(index);
    double value = 0;
    Parsed parsed = parseWhole(text, value);
    // from_chars also accepts "inf" and "nan", so a successful parse still needs the finite check.
    // "1e999" is reported as out of range instead.
    if (parsed == Parsed::Malformed || (parsed == Parsed::Ok && !std::isfinite(value))) {
        throw DriverError(inQuotes(text) + " is not a number");
    }
    if (parsed == Parsed::OutOfRange) throw DriverError(inQuotes(text) + " is out of range");
    return value;
}

bool CommandArgs::onOff(std::size_t index) const { return choice(index, {"off", "on"}) == 1; }

// Counts options while building the list for the error. With {"off", "on"}, the word "on" fails
// the first test, moves `position` to 1 and returns 1; "On" matches neither and the message lists
// off|on.
std::size_t CommandArgs::choice(std::size_t index, std::initializer_list<std::string_view> choices) const {
    const std::string& text = word(index);
    std::size_t position = 0;
    std::string listed;
    for (std::string_view option : choices) {
        if (text == option) return position;
        if (position++ > 0) listed += '|';
        listed += option;
    }
    throw DriverError(inQuotes(text) + " is not one of " + listed);
}

} // namespace qb
