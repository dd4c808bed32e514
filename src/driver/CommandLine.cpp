#include "driver/CommandLine.h"

#include "driver/DriverError.h"

namespace qb {
namespace {

// A carriage return counts as a space, so command files written on any system read the same.
bool separates(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

CommandLine::CommandLine(std::string_view line) {
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (separates(c)) {
            if (inWord) words_.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            if (c == '"') quoted = true;
            else word += c;
            inWord = true;
        }
    }
    if (quoted) throw DriverError("unterminated quote");
    if (inWord) words_.push_back(std::move(word));
}

} // namespace qb
