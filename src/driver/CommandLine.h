#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// One driver line split into words. Spaces and tabs separate words; a double-quoted stretch
// keeps its spaces, and inside it \" is a quote and \\ a backslash. An unterminated quote is a
// DriverError.
class CommandLine {
public:
    explicit CommandLine(std::string_view line);
    const std::vector<std::string>& words() const& { return words_; }
    std::vector<std::string> words() && { return std::move(words_); }

private:
    std::vector<std::string> words_;
};

} // namespace qb
