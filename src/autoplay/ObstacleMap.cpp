/*
 * Lays the solids of a level out on a grid of half-metre cells and finds routes across it. For
 * each cell the grid records whether the body's centre may enter and how much room there is to the
 * nearest solid, capped at the comfort distance. A route is a straight line where that keeps
 * enough room; otherwise A* searches the open cells, paying more close to solids, and the cells
 * found are joined into longer straight pieces. The test for touching a solid uses the boxes
 * themselves and not the grid.
 */
#include "autoplay/ObstacleMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace qb::autoplay {
namespace {

constexpr float kMargin = 20;      // room around the span for going round things
constexpr int kMostCells = 800;    // per side, so a far-flung object cannot make the grid huge
constexpr float kCrowding = 3;     // how much dearer a metre at the clearance is than one with the full margin

} // namespace

ObstacleMap::ObstacleMap(std::vector<GroundBox> solids, P2 from, P2 to, float clearance, float comfort)
    : solids_(std::move(solids)), clearance_(clearance), comfort_(std::max(clearance, comfort)) {
    const P2 low{std::min(from.x, to.x) - kMargin, std::min(from.z, to.z) - kMargin};
    const P2 high{std::max(from.x, to.x) + kMargin, std::max(from.z, to.z) + kMargin};
    // A span of 60 m grows to 100 m with the margins and gets 201 columns. At the cap of 800 the
    // grid covers 400 m, and a wider span loses the same amount on both sides because the origin
    // is set from the middle.
    columns_ = std::clamp(static_cast<int>((high.x - low.x) / kCell) + 1, 1, kMostCells);
    rows_ = std::clamp(static_cast<int>((high.z - low.z) / kCell) + 1, 1, kMostCells);
    const P2 middle = (low + high) * 0.5f;
    origin_ = {middle.x - columns_ * kCell / 2, middle.z - rows_ * kCell / 2};
    shut_.assign(static_cast<std::size_t>(columns_ * rows_), 0);
    room_.assign(shut_.size(), comfort_);
    // The parameter was moved from, so the loop has to use the member.
    for (const GroundBox& solid : solids_) shut(solid);
}

void ObstacleMap::shut(const GroundBox& solid) {
    const float reach = solid.radius() + comfort_;
    // Cells outside this window keep the full comfort value they were given at the start. For a
    // solid off the grid the limits cross and the loops do not run.
    const int c0 = std::max(0, column(solid.center.x - reach)), c1 = std::min(columns_ - 1, column(solid.center.x + reach));
    const int r0 = std::max(0, row(solid.center.z - reach)), r1 = std::min(rows_ - 1, row(solid.center.z + reach));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const P2 d = cellCenter(c, r) - solid.center;
            // The offset is measured along the solid's own axes, so turned boxes work too, and
            // inside the box both parts are 0. With half sizes 1 and 2, a cell 4 across and 6
            // along leaves 3 and 4, a gap of 5.
            const float across = std::max(0.0f, std::fabs(d.dot(solid.across())) - solid.halfWidth);
            const float along = std::max(0.0f, std::fabs(d.dot(solid.along())) - solid.halfLength);
            const float gap = std::hypot(across, along);
            const auto cell = static_cast<std::size_t>(index(c, r));
            // Taking the least gap makes the result independent of the order of the solids.
            room_[cell] = std::min(room_[cell], gap);
            if (gap < clearance_) shut_[cell] = 1;
        }
    }
}

// Floor is needed because a plain cast rounds toward zero and would put a point just left of the
// origin into column 0 instead of -1.
int ObstacleMap::column(float x) const { return static_cast<int>(std::floor((x - origin_.x) / kCell)); }
int ObstacleMap::row(float z) const { return static_cast<int>(std::floor((z - origin_.z) / kCell)); }
P2 ObstacleMap::cellCenter(int cx, int cz) const { return {origin_.x + (cx + 0.5f) * kCell, origin_.z + (cz + 0.5f) * kCell}; }

bool ObstacleMap::cellOpen(int cx, int cz) const {
    // Beyond the grid nothing was looked at: open ground.
    if (cx < 0 || cz < 0 || cx >= columns_ || cz >= rows_) return true;
    return !shut_[static_cast<std::size_t>(index(cx, cz))];
}

bool ObstacleMap::open(P2 at) const { return cellOpen(column(at.x), row(at.z)); }

float ObstacleMap::roomAt(P2 at) const {
    const int c = column(at.x), r = row(at.z);
    // Full room off the grid, in keeping with cellOpen, which treats that ground as open.
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return comfort_;
    return room_[static_cast<std::size_t>(index(c, r))];
}

float ObstacleMap::stepCost(int cell) const {
    // Without a band between clearance and comfort the division below would be by zero.
    if (comfort_ <= clearance_) return 1;
    const float crowded = (comfort_ - room_[static_cast<std::size_t>(cell)]) / (comfort_ - clearance_);
    // With clearance 1 and comfort 2, a room of 1.5 costs 2.5 per metre and a room of 1 costs 4.
    // The cost never drops below 1, which the estimate in route depends on.
    return 1 + kCrowding * std::clamp(crowded, 0.0f, 1.0f);
}

bool ObstacleMap::hits(const GroundBox& body, float margin) const {
    return std::any_of(solids_.begin(), solids_.end(), [&](const GroundBox& solid) {
        // The cheap test of distances comes first, so the full box test runs only for solids close
        // by.
        return distance(solid.center, body.center) <= solid.radius() + body.radius() + margin && overlaps(solid, body, margin);
    });
}

// Room is never negative, so asking for 0 leaves just the test for open cells.
bool ObstacleMap::clearLine(P2 a, P2 b) const { return keepsRoom(a, b, 0); }

bool ObstacleMap::keepsRoom(P2 a, P2 b, float room) const {
    const float length = distance(a, b);
    // Samples lie less than half a metre apart and include both ends: 1.1 m gives 4 steps of 0.275
    // m. At least one step avoids dividing by zero when both points are the same.
    const int steps = std::max(1, static_cast<int>(length / (kCell / 2)));
    for (int i = 0; i <= steps; ++i) {
        const P2 at = a + (b - a) * (static_cast<float>(i) / steps);
        if (!open(at) || roomAt(at) < room) return false;
    }
    return true;
}

std::optional<int> ObstacleMap::nearestOpen(P2 at) const {
    // A point off the grid starts from the closest edge cell. Square rings then grow outward up to
    // 11 cells, about 5.5 m, and the first ring with an open cell settles it.
    const int c = std::clamp(column(at.x), 0, columns_ - 1), r = std::clamp(row(at.z), 0, rows_ - 1);
    for (int ring = 0; ring < 12; ++ring) {
        std::optional<int> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (int dr = -ring; dr <= ring; ++dr) {
            for (int dc = -ring; dc <= ring; ++dc) {
                const int cc = c + dc, rr = r + dr;
                if (std::max(std::abs(dc), std::abs(dr)) != ring || cc < 0 || rr < 0 || cc >= columns_ || rr >= rows_) continue;
                if (!cellOpen(cc, rr)) continue;
                const float d = distance(cellCenter(cc, rr), at);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = index(cc, rr);
                }
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

P2 ObstacleMap::openNear(P2 at) const {
    if (open(at)) return at;
    const auto cell = nearestOpen(at);
    return cell ? cellCenter(*cell % columns_, *cell / columns_) : at;
}

std::optional<std::vector<P2>> ObstacleMap::route(P2 a, P2 b) const {
    // A straight line that keeps the margin, or as much of it as its ends have, needs no search.
    if (keepsRoom(a, b, std::min({comfort_, roomAt(a), roomAt(b)}) - kCell / 2)) return std::vector<P2>{a, b};
    const auto start = nearestOpen(a), goal = nearestOpen(b);
    if (!start || !goal) return std::nullopt;
    const int goalC = *goal % columns_, goalR = *goal / columns_;
    auto estimate = [&](int cell) {
        const float dc = static_cast<float>(std::abs(cell % columns_ - goalC)), dr = static_cast<float>(std::abs(cell / columns_ - goalR));
        // The length of the shortest way in straight and diagonal steps on empty ground: 6 columns
        // and 2 rows give (6 + 0.83) * 0.5, about 3.4 m. Steps cost at least their length, so this
        // does not overestimate beyond rounding.
        return (std::max(dc, dr) + 0.4142f * std::min(dc, dr)) * kCell;
    };
    std::vector<float> cost(shut_.size(), std::numeric_limits<float>::max());
    std::vector<int> from(shut_.size(), -1);
    using Entry = std::pair<float, int>;
    // std::greater puts the lowest estimated total on top; the default order would give the
    // highest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    cost[static_cast<std::size_t>(*start)] = 0;
    frontier.push({estimate(*start), *start});
    while (!frontier.empty()) {
        const auto [f, cell] = frontier.top();
        frontier.pop();
        if (cell == *goal) break;
        const float here = cost[static_cast<std::size_t>(cell)];
        // A cell reached more cheaply is pushed again rather than updated, so its older, dearer
        // entries are skipped here. The small tolerance keeps rounding from rejecting a current
        // entry.
        if (f > here + estimate(cell) + 1e-3f) continue;
        const int c = cell % columns_, r = cell / columns_;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int cc = c + dc, rr = r + dr;
                if ((dc == 0 && dr == 0) || cc < 0 || rr < 0 || cc >= columns_ || rr >= rows_ || !cellOpen(cc, rr)) continue;
                const int next = index(cc, rr);
                const float step = (dc != 0 && dr != 0 ? 1.4142f : 1.0f) * kCell * stepCost(next);
                if (here + step < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = here + step;
                    from[static_cast<std::size_t>(next)] = cell;
                    frontier.push({here + step + estimate(next), next});
                }
            }
        }
    }
    // -1 means the search never reached the cell. The start has -1 as well, so a goal in the same
    // cell must not count as a failure.
    if (from[static_cast<std::size_t>(*goal)] < 0 && *goal != *start) return std::nullopt;
    std::vector<int> cells;
    // The -1 of the start ends this walk back; the cells come out goal first and are then
    // reversed.
    for (int at = *goal; at >= 0; at = from[static_cast<std::size_t>(at)]) cells.push_back(at);
    std::reverse(cells.begin(), cells.end());
    return straighten(cells, a, b);
}

std::vector<P2> ObstacleMap::straighten(const std::vector<int>& cells, P2 a, P2 b) const {
    std::vector<P2> points;
    std::vector<float> room;
    for (int cell : cells) {
        points.push_back(cellCenter(cell % columns_, cell / columns_));
        room.push_back(room_[static_cast<std::size_t>(cell)]);
    }
    // The route has to begin and end at the points asked for, not at the middles of the cells
    // standing in for them.
    points.front() = a;
    points.back() = b;
    // From each kept point, jump to the farthest point in plain sight whose line keeps as much
    // room as the searched way there did.
    std::vector<P2> out{a};
    std::vector<float> least(points.size());
    std::size_t at = 0;
    while (at + 1 < points.size()) {
        least[at] = std::min(comfort_, room[at]);
        // least[k] is the tightest room on the searched way from the current point to k. It is
        // worked out anew for each kept point, so a narrow gap already passed does not loosen what
        // later lines must keep.
        for (std::size_t k = at + 1; k < points.size(); ++k) least[k] = std::min(least[k - 1], room[k]);
        std::size_t next = at + 1;
        // Tried from the far end, so the first line that passes is the longest jump. If none does,
        // the next point is taken as it is, which keeps the loop moving forward.
        for (std::size_t k = points.size() - 1; k > at + 1; --k) {
            if (keepsRoom(points[at], points[k], least[k] - kCell / 2)) {
                next = k;
                break;
            }
        }
        out.push_back(points[next]);
        at = next;
    }
    return out;
}

} // namespace qb::autoplay
