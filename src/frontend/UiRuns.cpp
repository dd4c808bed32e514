/*
 * Walks the vertices a triangle at a time and lengthens the last run while the kind stays the
 * same, so the runs follow one another without gaps and in painted order.
 */
#include "frontend/UiRuns.h"

namespace qb {

void splitUiRuns(const std::vector<UiVertex>& vertices, std::vector<UiRun>& runs) {
    runs.clear();
    // Seven vertices give 6 here, and an empty list gives 0 and no runs.
    const std::size_t whole = vertices.size() - vertices.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        const UiVertex* corners = &vertices[i];
        const bool textured = corners[0].u >= 0 || corners[1].u >= 0 || corners[2].u >= 0;
        const bool opaque = !textured && corners[0].color.a >= 1 && corners[1].color.a >= 1 && corners[2].color.a >= 1;
        if (!runs.empty() && runs.back().textured == textured && runs.back().opaque == opaque) {
            runs.back().count += 3;
        } else {
            runs.push_back({i, 3, textured, opaque});
        }
    }
}

} // namespace qb
