#include "driver/CommandLine.h"

#include "driver/DriverError.h"

namespace qb {
namespace {

// A carriage return counts as a space, so command files written on any system read the same.
bool separates(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

CommandLine::CommandLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (separates(line[i])) {
            ++i;
            continue;
        }
        // A word without quotes, the usual kind, is taken whole.
        std::size_t end = i;
        while (end < line.size() && !separates(line[end]) && line[end] != '"') ++end;
        std::string& word = words_.emplace_back(line.substr(i, end - i));
        i = end;
        bool quoted = false;
        for (; i < line.size() && (quoted || !separates(line[i])); ++i) {
            const char c = line[i];
            if (quoted && c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = !quoted;
            } else {
                word += c;
            }
        }
        if (quoted) throw DriverError("unterminated quote");
    }
}

} // namespace qb
