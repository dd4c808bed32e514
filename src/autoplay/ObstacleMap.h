#pragma once
// The standing solids of a level, and routes between them for a body of a given half width:
// a grid of cells that the body's centre may not enter, searched with A*. Routes keep a margin
// beyond that where there is room, since a turning body swings its corners wider than its sides.
#include "autoplay/Ground.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qb::autoplay {

class ObstacleMap {
public:
    // The grid spans `from`..`to` (grown by a margin); cells closer than `clearance` to a solid are
    // shut, and routes stay `comfort` from solids where the way is wide enough.
    ObstacleMap(std::vector<GroundBox> solids, P2 from, P2 to, float clearance, float comfort);

    // Whether a box there touches a solid (grown by `margin`).
    bool hits(const GroundBox& body, float margin = 0) const;
    bool open(P2 at) const;
    // `at` when it is open, else the middle of the nearest open cell (`at` when none is near).
    P2 openNear(P2 at) const;
    // Whether the straight line runs through open cells only.
    bool clearLine(P2 a, P2 b) const;
    // A route of straight pieces from `a` to `b` through open cells; the first point is `a`.
    std::optional<std::vector<P2>> route(P2 a, P2 b) const;
    const std::vector<GroundBox>& solids() const { return solids_; }

private:
    int index(int cx, int cz) const { return cz * columns_ + cx; }
    bool cellOpen(int cx, int cz) const;
    P2 cellCenter(int cx, int cz) const;
    int column(float x) const;
    int row(float z) const;
    std::optional<int> nearestOpen(P2 at) const;
    void shut(const GroundBox& solid);
    float roomAt(P2 at) const;
    // Whether the straight line runs through open cells with at least `room` to the nearest solid.
    bool keepsRoom(P2 a, P2 b, float room) const;
    // What a step into a cell costs, per metre: more the closer it lies to a solid.
    float stepCost(int cell) const;
    std::vector<P2> straighten(const std::vector<int>& cells, P2 a, P2 b) const;

    static constexpr float kCell = 0.5f;
    std::vector<GroundBox> solids_;
    P2 origin_;
    float clearance_ = 0, comfort_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> shut_;
    std::vector<float> room_;   // from each cell's centre to the nearest solid, up to `comfort_`
};

} // namespace qb::autoplay
