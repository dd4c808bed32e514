#pragma once
// One answer line, written as a command fills it: it starts as {"ok":true and each member goes
// straight into the text, numbers rounded to 4 decimals and bad UTF-8 replaced (docs/driver.md).
// Members come out in the order they are written; nothing is kept to be looked up again.
#include "engine/FieldJson.h"

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace qb {

class Answer {
public:
    Answer() : text_(R"({"ok":true)") {}

    // The name of the member whose value comes next.
    Answer& key(std::string_view name);

    Answer& value(std::same_as<bool> auto flag) { return raw(flag ? "true" : "false"); }
    template <std::integral T> requires(!std::same_as<T, bool>) Answer& value(T number) {
        char digits[24];
        return raw({digits, std::to_chars(digits, digits + sizeof digits, number).ptr});
    }
    Answer& value(std::floating_point auto number) { return fraction(static_cast<double>(number)); }
    Answer& value(std::string_view text);
    Answer& value(const char* text) { return value(std::string_view(text)); }
    Answer& value(const std::string& text) { return value(std::string_view(text)); }
    // A codec's value as it is (no other type turns into one on the way in).
    Answer& value(const std::same_as<Json> auto& json) { return codecValue(json); }
    Answer& null() { return raw("null"); }

    // A member in one call: `answer.add("frames", 3)`.
    template <class T> Answer& add(std::string_view name, const T& value) { return key(name).value(value); }
    // A member whose value is a list of every entry of `entries`.
    template <class Range> Answer& list(std::string_view name, const Range& entries) {
        key(name).openList();
        for (const auto& entry : entries) value(entry);
        return closeList();
    }

    Answer& openList() { return open('['); }
    Answer& closeList() { return close(']'); }
    Answer& openObject() { return open('{'); }
    Answer& closeObject() { return close('}'); }

    // The whole line, closed; the answer is spent.
    std::string finish() &&;
    // {"ok":false,"error":message}
    static std::string refusal(std::string_view message);

private:
    // Before any value or key: the comma that parts it from the one before, if there was one.
    void separate();
    Answer& raw(std::string_view text);
    Answer& fraction(double number);
    Answer& codecValue(const Json& json);
    Answer& open(char bracket);
    Answer& close(char bracket);
    void quoted(std::string_view text);

    std::string text_;
    bool first_ = false;      // nothing written yet in the list or object just opened
    bool afterKey_ = false;   // a key was written, its value is next
};

} // namespace qb
