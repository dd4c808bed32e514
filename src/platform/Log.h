#pragma once
// The engine log. Texts use "{0}", "{1}" placeholders filled from the arguments; outside text is
// only ever passed as an argument, never as the pattern.
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

enum class LogLevel { Info, Error };

std::string formatPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

namespace Log {

void write(LogLevel level, std::string text);

template <class T>
std::string toLogText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

template <class... Args>
void info(std::string_view pattern, const Args&... args) {
    write(LogLevel::Info, formatPlaceholders(pattern, {toLogText(args)...}));
}

template <class... Args>
void error(std::string_view pattern, const Args&... args) {
    write(LogLevel::Error, formatPlaceholders(pattern, {toLogText(args)...}));
}

} // namespace Log
} // namespace qb
