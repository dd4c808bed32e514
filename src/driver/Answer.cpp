#include "driver/Answer.h"

#include <cmath>

namespace qb {
namespace {

// Text that goes out between quotes as it is: printable ASCII without a quote or a backslash.
bool plain(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

} // namespace

void Answer::separate() {
    if (afterKey_) afterKey_ = false;
    else if (first_) first_ = false;
    else text_ += ',';
}

Answer& Answer::key(std::string_view name) {
    separate();
    quoted(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

Answer& Answer::raw(std::string_view text) {
    separate();
    text_ += text;
    return *this;
}

Answer& Answer::value(std::string_view text) {
    separate();
    quoted(text);
    return *this;
}

// Four decimals: enough for positions and fills, and stable across float noise in tests.
Answer& Answer::fraction(double number) {
    if (!std::isfinite(number)) return null();
    if (std::abs(number) < 1e15) {
        number = std::round(number * 1e4) / 1e4;
        if (number == 0) number = 0.0;   // no "-0.0"
    }
    // The codec's own digits, so a number reads the same in every answer.
    char digits[64];
    return raw({digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, number)});
}

Answer& Answer::codecValue(const Json& json) {
    switch (json.type()) {
    case Json::value_t::null: return null();
    case Json::value_t::boolean: return value(json.get<bool>());
    case Json::value_t::number_integer: return value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: return value(json.get<std::uint64_t>());
    case Json::value_t::number_float: return value(json.get<double>());
    case Json::value_t::string: return value(json.get_ref<const std::string&>());
    case Json::value_t::array:
        openList();
        for (const Json& entry : json) codecValue(entry);
        return closeList();
    case Json::value_t::object:
        openObject();
        for (const auto& [name, entry] : json.items()) key(name).codecValue(entry);
        return closeObject();
    default: return raw(json.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

Answer& Answer::open(char bracket) {
    separate();
    text_ += bracket;
    first_ = true;
    return *this;
}

Answer& Answer::close(char bracket) {
    text_ += bracket;
    first_ = false;
    return *this;
}

// Names and texts come from the input and the scene data; bad UTF-8 must not stop the answer.
void Answer::quoted(std::string_view text) {
    if (plain(text)) {
        text_ += '"';
        text_ += text;
        text_ += '"';
    } else {
        text_ += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string Answer::finish() && {
    text_ += '}';
    return std::move(text_);
}

std::string Answer::refusal(std::string_view message) {
    Answer answer;
    answer.text_ = R"({"ok":false)";
    answer.add("error", message);
    return std::move(answer).finish();
}

} // namespace qb
