#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The words after a command's name, read with checks. Every failed check throws a DriverError
// that names the bad word or quotes the command's usage.
class CommandArgs {
public:
    CommandArgs(std::string usage, std::vector<std::string> words)
        : usage_(std::move(usage)), words_(std::move(words)) {}

    std::size_t size() const { return words_.size(); }
    void expectCount(std::size_t count) const { expectCount(count, count); }
    void expectCount(std::size_t min, std::size_t max) const;

    const std::string& word(std::size_t index) const;
    std::int64_t integer(std::size_t index, std::int64_t min, std::int64_t max) const;
    int int32(std::size_t index) const;
    double number(std::size_t index) const;   // finite
    bool onOff(std::size_t index) const;
    // The position of the word among `choices`.
    std::size_t choice(std::size_t index, std::initializer_list<std::string_view> choices) const;

    [[noreturn]] void failUsage() const;

private:
    std::string usage_;
    std::vector<std::string> words_;
};

} // namespace qb
