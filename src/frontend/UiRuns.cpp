#include "frontend/UiRuns.h"

namespace qb {

void splitUiRuns(const std::vector<UiVertex>& vertices, std::vector<UiRun>& runs) {
    runs.clear();
    const std::size_t whole = vertices.size() - vertices.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const bool textured = vertices[i].u >= 0 || vertices[i + 1].u >= 0 || vertices[i + 2].u >= 0;
        if (!runs.empty() && runs.back().textured == textured) {
            runs.back().count += 3;
        } else {
            runs.push_back({i, 3, textured});
        }
    }
}

} // namespace qb
