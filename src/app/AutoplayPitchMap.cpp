#include "app/AutoplayPitchMap.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/BoxCollider.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace orvo;

namespace {
constexpr float kCell = AutoplayPitchMap::kCellSize;
constexpr float kPad = 2.0f;
// Ball radius plus a little: how far a rolling ball's centre keeps from a board.
constexpr float kBlockInflate = 0.9f;
// Solid colliders whose bottom is above this pass over a rolling ball.
constexpr float kLowObstacleTop = 1.2f;
constexpr float kJumpPenalty = 12.0f;
constexpr int kMaxRunUp = 2;        // ground cells between take-off and gap
constexpr int kMinGap = 2;          // void cells that make a gap worth a kick
constexpr int kLandingDepth = 4;    // land this many cells past the far edge
constexpr int kMaxJumpCells = 28;
constexpr float kEdgeComfort = 4.0f;
// A kick leaves from well inside the ground and lands with room round it:
// the flick's direction and range are only so good.
constexpr float kTakeOffClearance = 2.0f;
constexpr float kLandingClearance = 2.5f;
constexpr float kHazardSoftPenalty = 12.0f;
constexpr float kSearchBeyond = 1.25f;
constexpr float kSearchMargin = 20.0f;
// A rolling ball climbs a step no higher than this; a ramp's side is a drop
// (or a wall) wherever it stands higher.
constexpr float kStepHeight = 0.45f;
// A jump from a ramp leaves within about 25 degrees of straight up it.
constexpr float kSquare = 0.9f;

const int kDirX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
const int kDirZ[8] = {0, 0, 1, -1, 1, -1, 1, -1};

using Box2 = AutoplayPitchMap::Box2;

// World box of a collider; boxes from their own corners so that the result
// does not depend on the collider having joined the simulation yet.
// A cost's bits: for costs of zero and up, in the same order as the costs.
std::uint32_t KeyOf(float cost) {
    std::uint32_t key;
    std::memcpy(&key, &cost, sizeof key);
    return key;
}

Box2 WorldBox(const Collider* c) {
    Vector3 lo, hi;
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        Vector3 h = box->size() * 0.5f;
        lo = Vector3(1e9f, 1e9f, 1e9f);
        hi = Vector3(-1e9f, -1e9f, -1e9f);
        for (int i = 0; i < 8; ++i) {
            Vector3 local(box->center().x + ((i & 1) ? h.x : -h.x), box->center().y + ((i & 2) ? h.y : -h.y),
                          box->center().z + ((i & 4) ? h.z : -h.z));
            Vector3 w = box->transform()->TransformPoint(local);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
        }
    } else {
        Bounds b = c->bounds();
        lo = b.min();
        hi = b.max();
    }
    return {lo.x, hi.x, lo.z, hi.z, lo.y, hi.y};
}
}  // namespace

// The maps built so far, by everything a map is built from: a layout
// placed again comes out the same, so its map is copied rather than
// worked out afresh.
struct AutoplayPitchMap::Built {
    struct Entry {
        std::vector<std::uint32_t> key;
        AutoplayPitchMap map;
        long solves = 0;  // the plans its building made
    };
    static constexpr size_t kKept = 32;
    std::vector<Entry> entries;  // the latest last
};

namespace {
void AddBits(std::vector<std::uint32_t>& key, float f) { key.push_back(KeyOf(f)); }
void AddBits(std::vector<std::uint32_t>& key, const Vector3& v) {
    AddBits(key, v.x);
    AddBits(key, v.y);
    AddBits(key, v.z);
}
void AddBits(std::vector<std::uint32_t>& key, const Box2& b) {
    for (float f : {b.minX, b.maxX, b.minZ, b.maxZ, b.minY, b.maxY}) AddBits(key, f);
}
}  // namespace

bool AutoplayPitchMap::Build(const GameObject* layout, const GameObject* goal) {
    cells_.clear();
    jumps_.clear();
    if (!layout || !goal) return false;
    std::vector<Box2> ground, blocks;
    for (Collider* c : layout->GetComponentsInChildren<Collider>()) {
        if (!c->enabled()) continue;
        if (c->gameObject()->tag() == "Plane") ground.push_back(WorldBox(c));
        else if (!c->isTrigger()) blocks.push_back(WorldBox(c));
    }
    const Collider* goalTrigger = goal->GetComponent<Collider>();
    if (ground.empty() || !goalTrigger) return false;
    Box2 g = WorldBox(goalTrigger);
    Vector3 goalRight = goal->transform()->right();
    Vector3 goalForward = goal->transform()->forward();
    AutoplayHeightField heights;
    heights.Build(layout);

    std::vector<std::uint32_t> key;
    key.push_back(static_cast<std::uint32_t>(ground.size()));
    for (const Box2& b : ground) AddBits(key, b);
    key.push_back(static_cast<std::uint32_t>(blocks.size()));
    for (const Box2& b : blocks) AddBits(key, b);
    AddBits(key, g);
    AddBits(key, goalRight);
    AddBits(key, goalForward);
    heights.AddBits(key);
    if (built_)
        for (const Built::Entry& e : built_->entries)
            if (e.key == key) {
                std::shared_ptr<Built> kept = built_;
                long solves = solves_;
                int saved = rebuildsSaved_;
                *this = e.map;
                built_ = std::move(kept);
                solves_ = solves + e.solves;
                rebuildsSaved_ = saved + 1;
                return true;
            }
    long solvesBefore = solves_;
    if (!Lay(ground, blocks, g, goalRight, goalForward, std::move(heights))) return false;
    if (!built_) built_ = std::make_shared<Built>();
    if (built_->entries.size() >= Built::kKept) built_->entries.erase(built_->entries.begin());
    Built::Entry e;
    e.key = std::move(key);
    e.map = *this;
    e.map.built_.reset();
    e.map.ringHead_.clear();
    e.map.pool_.clear();
    e.solves = solves_ - solvesBefore;
    built_->entries.push_back(std::move(e));
    return true;
}

bool AutoplayPitchMap::Lay(const std::vector<Box2>& ground, const std::vector<Box2>& blocks, const Box2& g,
                           const Vector3& goalRight, const Vector3& goalForward, AutoplayHeightField heights) {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    groundY_ = -1e9f;
    for (const Box2& g : ground) {
        minX = std::min(minX, g.minX);
        maxX = std::max(maxX, g.maxX);
        minZ = std::min(minZ, g.minZ);
        maxZ = std::max(maxZ, g.maxZ);
        groundY_ = std::max(groundY_, std::min(g.maxY, 0.0f));
    }
    minX_ = minX - kPad;
    minZ_ = minZ - kPad;
    width_ = static_cast<int>(std::ceil((maxX + kPad - minX_) / kCell));
    depth_ = static_cast<int>(std::ceil((maxZ + kPad - minZ_) / kCell));
    cells_.assign(static_cast<size_t>(width_) * depth_, Cell::Void);
    goal_.assign(cells_.size(), false);

    goalCentre_ = Vector3((g.minX + g.maxX) * 0.5f, 0.0f, (g.minZ + g.maxZ) * 0.5f);
    // The mouth opens against the goal's own forward axis (the net lies
    // along it), whichever way the layout turns the goal.
    goalRight_ = Vector3(goalRight.x, 0.0f, goalRight.z).normalized();
    goalForward_ = Vector3(goalForward.x, 0.0f, goalForward.z).normalized();
    goalHalfWidth_ =
        std::fabs(goalRight_.x) * (g.maxX - g.minX) * 0.5f + std::fabs(goalRight_.z) * (g.maxZ - g.minZ) * 0.5f;
    Box2 target{g.minX + 2.0f, g.maxX - 2.0f, g.minZ + 0.8f, g.maxZ - 1.0f, 0, 0};
    bool anyGoal = false;
    for (int iz = 0; iz < depth_; ++iz) {
        for (int ix = 0; ix < width_; ++ix) {
            Vector3 p = CentreOf(Index(ix, iz));
            Cell& cell = cells_[Index(ix, iz)];
            for (const Box2& b : ground)
                if (b.Contains(p.x, p.z)) cell = Cell::Ground;
            for (const Box2& b : blocks)
                if (b.minY < kLowObstacleTop && b.maxY > 0.05f && b.Contains(p.x, p.z, kBlockInflate))
                    cell = Cell::Blocked;
            if (cell == Cell::Ground && target.Contains(p.x, p.z)) {
                goal_[Index(ix, iz)] = true;
                anyGoal = true;
            }
        }
    }
    if (!anyGoal) {
        cells_.clear();
        return false;
    }
    heights_ = std::move(heights);
    height_.assign(cells_.size(), 0.0f);
    bool stepped = false;
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
        if (cells_[i] == Cell::Ground) {
            Vector3 p = CentreOf(i);
            float h = heights_.HeightAt(p.x, p.z);
            height_[i] = h == AutoplayHeightField::kNone ? groundY_ : h;
            stepped = stepped || std::fabs(height_[i] - groundY_) > kStepHeight;
        }
    // A pitch without ramps has no steps: the planner need not look.
    if (!stepped) height_.clear();
    ComputeLinks();
    goalCells_.clear();
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i)
        if (goal_[i]) goalCells_.push_back(i);
    ComputeClearance();
    FindJumps();
    baseStep_.assign(cells_.size(), 0.0f);
    maxBaseStep_ = 0.0f;
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] == Cell::Ground) {
            baseStep_[i] = EdgeCost(static_cast<int>(i));
            maxBaseStep_ = std::max(maxBaseStep_, baseStep_[i]);
        }
    for (int dir = 0; dir < 8; ++dir) offset_[dir] = kDirZ[dir] * width_ + kDirX[dir];
    Plan({});
    // A jump that brings the ball no nearer the goal only ever served to
    // flee an AI player, back over a gap it has already crossed.
    std::vector<Jump> forward;
    for (const Jump& j : jumps_)
        if (cost_[j.from] - cost_[j.to] >= 0.5f * j.length) forward.push_back(j);
    if (forward.size() != jumps_.size()) {
        jumps_ = std::move(forward);
        IndexJumps();
        Plan({});
    }
    freeCost_ = cost_;
    ComputeFreeFloor();
    ComputeDownhill();
    return true;
}

void AutoplayPitchMap::ComputeDownhill() {
    // The roll search walks down the free cost field a few hundred times a
    // frame; each cell's lowest neighbour is fixed for the layout.
    downhill_.assign(cells_.size(), -1);
    for (int cell = 0; cell < static_cast<int>(cells_.size()); ++cell) {
        if (!IsGround(cell)) continue;
        Vector3 c = CentreOf(cell);
        int best = -1;
        float bestCost = FreeCostOf(cell);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                int n = CellAt(c + Vector3(float(dx), 0.0f, float(dz)));
                if (!IsGround(n) || FreeCostOf(n) >= bestCost) continue;
                bestCost = FreeCostOf(n);
                best = n;
            }
        downhill_[cell] = best;
    }
}

void AutoplayPitchMap::ComputeFreeFloor() {
    // The lowest free cost in the square of r cells each way round each
    // cell: the square of r - 1 spread by one cell, a row pass then a
    // column pass, from r = 1 up to the largest kept.
    std::vector<float> low = freeCost_, rows(cells_.size());
    size_t near = 0;
    for (int r = 1; r <= kFloorCells; ++r) {
        for (int iz = 0; iz < depth_; ++iz)
            for (int ix = 0; ix < width_; ++ix) {
                float m = low[Index(ix, iz)];
                if (ix > 0) m = std::min(m, low[Index(ix - 1, iz)]);
                if (ix + 1 < width_) m = std::min(m, low[Index(ix + 1, iz)]);
                rows[Index(ix, iz)] = m;
            }
        for (int iz = 0; iz < depth_; ++iz)
            for (int ix = 0; ix < width_; ++ix) {
                float m = rows[Index(ix, iz)];
                if (iz > 0) m = std::min(m, rows[Index(ix, iz - 1)]);
                if (iz + 1 < depth_) m = std::min(m, rows[Index(ix, iz + 1)]);
                low[Index(ix, iz)] = m;
            }
        if (near < std::size(kNearFloorCells) && r == kNearFloorCells[near]) nearFloor_[near++] = low;
    }
    freeFloor_ = std::move(low);
}

float AutoplayPitchMap::FreeCostFloor(const Vector3& p, float reach) const {
    int cell = CellAt(p);
    // A cell's square holds every cell within reach of any point in it;
    // off the grid, or further, nothing is known.
    if (cell < 0 || freeFloor_.empty() || !(reach + 1.0f < static_cast<float>(kFloorCells))) return 0.0f;
    return freeFloor_[cell];
}

void AutoplayPitchMap::ComputeLinks() {
    // The planner asks of every cell it reaches which neighbours a ball
    // rolls on to; the answer is fixed for the layout.
    links_.assign(cells_.size(), 0);
    for (int iz = 0; iz < depth_; ++iz)
        for (int ix = 0; ix < width_; ++ix) {
            int cell = Index(ix, iz);
            unsigned char mask = 0;
            for (int dir = 0; dir < 8; ++dir) {
                int x = ix + kDirX[dir], z = iz + kDirZ[dir];
                if (!Inside(x, z)) continue;
                int n = Index(x, z);
                if (cells_[n] != Cell::Ground || !Joined(cell, n)) continue;
                bool diagonal = kDirX[dir] != 0 && kDirZ[dir] != 0;
                // no cutting corners past the edge
                if (diagonal && (cells_[Index(x, iz)] != Cell::Ground || cells_[Index(ix, z)] != Cell::Ground))
                    continue;
                mask = static_cast<unsigned char>(mask | (1u << dir));
            }
            links_[cell] = mask;
        }
}

void AutoplayPitchMap::ComputeClearance() {
    // Two-pass chamfer distance to the nearest cell that is not ground.
    const float inf = 1e6f;
    clearance_.assign(cells_.size(), inf);
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i] != Cell::Ground) clearance_[i] = 0.0f;
    // Beside a ramp's side the ground ends as surely as at an edge.
    for (int iz = 0; iz < depth_; ++iz)
        for (int ix = 0; ix < width_; ++ix) {
            int i = Index(ix, iz);
            if (cells_[i] != Cell::Ground) continue;
            for (int dir = 0; dir < 4; ++dir) {
                int x = ix + kDirX[dir], z = iz + kDirZ[dir];
                if (Inside(x, z) && !Joined(i, Index(x, z)) && cells_[Index(x, z)] == Cell::Ground)
                    clearance_[i] = std::min(clearance_[i], 0.5f);
            }
        }
    auto at = [&](int ix, int iz) { return Inside(ix, iz) ? clearance_[Index(ix, iz)] : 0.0f; };
    const float d = 1.0f, dd = 1.4142f;
    for (int iz = 0; iz < depth_; ++iz)
        for (int ix = 0; ix < width_; ++ix) {
            float& c = clearance_[Index(ix, iz)];
            c = std::min({c, at(ix - 1, iz) + d, at(ix, iz - 1) + d, at(ix - 1, iz - 1) + dd, at(ix + 1, iz - 1) + dd});
        }
    for (int iz = depth_ - 1; iz >= 0; --iz)
        for (int ix = width_ - 1; ix >= 0; --ix) {
            float& c = clearance_[Index(ix, iz)];
            c = std::min({c, at(ix + 1, iz) + d, at(ix, iz + 1) + d, at(ix + 1, iz + 1) + dd, at(ix - 1, iz + 1) + dd});
        }
}

void AutoplayPitchMap::FindJumps() {
    for (int iz = 0; iz < depth_; ++iz) {
        for (int ix = 0; ix < width_; ++ix) {
            int from = Index(ix, iz);
            if (cells_[from] != Cell::Ground || clearance_[from] < kTakeOffClearance) continue;
            for (int dir = 0; dir < 8; ++dir) {
                // ground run-up, then a gap of void, then ground deep enough to land on
                int runUp = 0, gap = 0, far = 0, k = 1;
                bool ok = true;
                for (; k <= kMaxJumpCells; ++k) {
                    int x = ix + kDirX[dir] * k, z = iz + kDirZ[dir] * k;
                    Cell c = Inside(x, z) ? cells_[Index(x, z)] : Cell::Void;
                    if (c == Cell::Blocked) { ok = false; break; }
                    if (c == Cell::Ground) {
                        if (gap == 0) {
                            if (++runUp > kMaxRunUp) { ok = false; break; }
                        } else if (++far == kLandingDepth) {
                            break;
                        }
                    } else {
                        if (far > 0) { ok = false; break; }
                        ++gap;
                    }
                }
                if (!ok || gap < kMinGap || far < kLandingDepth) continue;
                int to = Index(ix + kDirX[dir] * k, iz + kDirZ[dir] * k);
                if (clearance_[to] < kLandingClearance) continue;
                if (!SquareToRamp(ix, iz, dir)) continue;
                float length = (CentreOf(to) - CentreOf(from)).magnitude();
                jumps_.push_back({from, to, length});
            }
        }
    }
    IndexJumps();
}

bool AutoplayPitchMap::SquareToRamp(int ix, int iz, int dir) const {
    // From a ramp a kick leaves straight up its slope: across it the ball
    // rolls off the ramp's side before it flies.
    if (height_.empty()) return true;
    int c = Index(ix, iz);
    if (height_[c] - groundY_ <= kStepHeight) return true;
    auto h = [&](int x, int z) {
        int n = Index(x, z);
        return Inside(x, z) && cells_[n] == Cell::Ground && Joined(c, n) ? height_[n] : height_[c];
    };
    float gx = h(ix + 1, iz) - h(ix - 1, iz), gz = h(ix, iz + 1) - h(ix, iz - 1);
    float g = std::sqrt(gx * gx + gz * gz);
    if (g < 1e-3f) return true;
    float dx = static_cast<float>(kDirX[dir]), dz = static_cast<float>(kDirZ[dir]);
    return (dx * gx + dz * gz) / (g * std::sqrt(dx * dx + dz * dz)) >= kSquare;
}

void AutoplayPitchMap::IndexJumps() {
    maxJumpLength_ = 0.0f;
    for (const Jump& jump : jumps_) maxJumpLength_ = std::max(maxJumpLength_, jump.length);
    jumpsFrom_.assign(cells_.size(), {});
    for (size_t j = 0; j < jumps_.size(); ++j) jumpsFrom_[jumps_[j].from].push_back(static_cast<int>(j));
    // Landing cells' jumps in one list, in the order of jumps_: the planner
    // asks for every cell it reaches.
    jumpsToStart_.assign(cells_.size() + 1, 0);
    for (const Jump& jump : jumps_) ++jumpsToStart_[jump.to + 1];
    for (size_t i = 1; i < jumpsToStart_.size(); ++i) jumpsToStart_[i] += jumpsToStart_[i - 1];
    jumpsTo_.assign(jumps_.size(), 0);
    std::vector<int> next(jumpsToStart_.begin(), jumpsToStart_.end() - 1);
    for (size_t j = 0; j < jumps_.size(); ++j) jumpsTo_[next[jumps_[j].to]++] = static_cast<int>(j);
}

float AutoplayPitchMap::EdgeCost(int cell) const {
    float cost = 1.0f;
    float clear = clearance_[cell];
    if (clear < kEdgeComfort) cost += (kEdgeComfort - clear) * (kEdgeComfort - clear) * 0.6f;
    return cost;
}

float AutoplayPitchMap::HazardCost(const Vector3& p, const Hazard& h) {
    float dx = p.x - h.position.x, dz = p.z - h.position.z;
    float d = std::sqrt(dx * dx + dz * dz);
    if (d < h.hard) return AutoplayPitchMap::kHazardHardPenalty;
    if (d < h.soft) {
        float t = (h.soft - d) / (h.soft - h.hard);
        return kHazardSoftPenalty * t * t;
    }
    return 0.0f;
}

void AutoplayPitchMap::Plan(const std::vector<Hazard>& hazards, int from) {
    if (!built()) return;
    target_ = goal_;
    targetCells_ = goalCells_;
    Solve(hazards, from);
}

void AutoplayPitchMap::PlanTo(const std::vector<Hazard>& hazards, const Vector3& waypoint, int from) {
    if (!built()) return;
    target_.assign(cells_.size(), false);
    targetCells_.clear();
    // Only the cells round the waypoint can be within reach of it.
    int x0 = std::max(0, FloorToInt((waypoint.x - 2.0f - minX_) / kCell));
    int x1 = std::min(width_ - 1, FloorToInt((waypoint.x + 2.0f - minX_) / kCell));
    int z0 = std::max(0, FloorToInt((waypoint.z - 2.0f - minZ_) / kCell));
    int z1 = std::min(depth_ - 1, FloorToInt((waypoint.z + 2.0f - minZ_) / kCell));
    for (int iz = z0; iz <= z1; ++iz)
        for (int ix = x0; ix <= x1; ++ix) {
            int i = Index(ix, iz);
            Vector3 d = CentreOf(i) - waypoint;
            if (cells_[i] == Cell::Ground && d.x * d.x + d.z * d.z < 1.5f * 1.5f) {
                target_[i] = true;
                targetCells_.push_back(i);
            }
        }
    Solve(hazards, from);
}

void AutoplayPitchMap::Solve(const std::vector<Hazard>& hazards, int from) {
    ++solves_;
    hazardCount_ = hazards.size();
    // The edge term of every ground cell is fixed for the layout; only the
    // cells near an AI player pay more.
    stepCost_ = baseStep_;
    for (const Hazard& h : hazards) {
        int x0 = std::max(0, FloorToInt((h.position.x - h.soft - minX_) / kCell));
        int x1 = std::min(width_ - 1, FloorToInt((h.position.x + h.soft - minX_) / kCell));
        int z0 = std::max(0, FloorToInt((h.position.z - h.soft - minZ_) / kCell));
        int z1 = std::min(depth_ - 1, FloorToInt((h.position.z + h.soft - minZ_) / kCell));
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                int i = Index(ix, iz);
                if (cells_[i] != Cell::Ground) continue;
                // CentreOf(i), from the cell's own column and row.
                Vector3 centre(minX_ + (ix + 0.5f) * kCell, groundY_, minZ_ + (iz + 0.5f) * kCell);
                stepCost_[i] += HazardCost(centre, h);
            }
    }
    cost_.assign(cells_.size(), kUnreachable);
    if (!SearchBuckets(from)) {
        cost_.assign(cells_.size(), kUnreachable);
        SearchRadix(from);
    }
}

namespace {
// Costs below this tell a unit apart after any step: the bucket queue's
// order holds.
constexpr float kBucketCeiling = 4194304.0f;  // 2^22
}  // namespace

template <class Push>
void AutoplayPitchMap::Relax(int cell, float c, Push& push) {
    // A cell's cost, final, offered to its neighbours and to the take-offs
    // of the jumps that land on it (the search runs from the goal back).
    // The diagonal directions are the last four.
    static constexpr float kHalf[8] = {0.5f, 0.5f, 0.5f, 0.5f, 1.4142f * 0.5f, 1.4142f * 0.5f, 1.4142f * 0.5f,
                                       1.4142f * 0.5f};
    const float* step = stepCost_.data();
    float* cost = cost_.data();
    unsigned ls = links_[cell];
    const float here = step[cell];
    while (ls) {
        int dir = std::countr_zero(ls);
        ls &= ls - 1;
        int n = cell + offset_[dir];
        float nc = c + kHalf[dir] * (step[n] + here);
        if (nc < cost[n]) {
            cost[n] = nc;
            push(nc, n);
        }
    }
    for (int k = jumpsToStart_[cell]; k < jumpsToStart_[cell + 1]; ++k) {
        const Jump& jump = jumps_[jumpsTo_[k]];
        float nc = c + jump.length + kJumpPenalty + step[jump.from];
        if (nc < cost[jump.from]) {
            cost[jump.from] = nc;
            push(nc, jump.from);
        }
    }
}

bool AutoplayPitchMap::SearchBuckets(int from) {
    // Every step costs at least one unit (a cell's step cost is at least
    // one, a jump more), so a cell taken from the bucket of its cost's
    // whole units only ever lowers cells in later buckets: within a bucket
    // the order makes no difference, and every cell's cost is final when
    // its bucket comes. A ring as long as the costliest step keeps them,
    // each bucket a list through one pool of entries.
    float* cost = cost_.data();
    float maxStep = maxBaseStep_ + kHazardHardPenalty * static_cast<float>(hazardCount_);
    float widest = std::max(1.4142f * maxStep, maxJumpLength_ + kJumpPenalty + maxStep);
    size_t ring = 64;
    while (static_cast<float>(ring) < widest + 4.0f) ring *= 2;
    if (ringHead_.size() < ring) ringHead_.resize(ring, -1);
    int* head = ringHead_.data();
    const size_t mask = ring - 1;
    bool ok = true;
    // The pool grows by doubling; between growths an entry is a store.
    if (pool_.size() < 1024) pool_.resize(1024);
    Entry* pool = pool_.data();
    size_t capacity = pool_.size(), used = 0;
    auto push = [&](float c, int cell) {
        if (!(c < kBucketCeiling)) ok = false;
        if (used == capacity) {
            pool_.resize(capacity * 2);
            pool = pool_.data();
            capacity = pool_.size();
        }
        size_t b = static_cast<size_t>(c) & mask;
        pool[used] = {c, cell, head[b]};
        head[b] = static_cast<int>(used++);
    };
    for (int i : targetCells_) {
        cost[i] = 0.0f;
        push(0.0f, i);
    }
    size_t taken = 0;  // of the entries pushed
    // Cells costlier than the ball's own (with a margin for a step back)
    // are not on its way: the search ends there.
    float limit = kUnreachable;
    size_t at = 0;
    while (taken < used && ok) {
        int& first = head[at & mask];
        while (first >= 0) {
            const Entry e = pool[first];
            first = e.next;
            ++taken;
            const float c = e.cost;
            const int cell = e.cell;
            if (c > cost[cell]) continue;
            if (c > limit) continue;  // the rest of this bucket may still be within it
            if (cell == from) limit = c * kSearchBeyond + kSearchMargin;
            Relax(cell, c, push);
        }
        // A bucket wholly past the limit ends the search.
        ++at;
        if (static_cast<float>(at) > limit) break;
    }
    // Empty the ring for the next search.
    std::fill(head, head + ring, -1);
    return ok;
}

void AutoplayPitchMap::SearchRadix(int from) {
    // The costs only ever grow from the last one taken, so the open cells
    // are kept in buckets by the highest bit their cost differs from it in
    // (a radix heap): far cheaper than a binary heap, and which of two
    // equally cheap cells goes first changes no cost. The buckets' storage
    // is kept from plan to plan: the bot plans often.
    for (std::vector<Item>& bucket : open_) bucket.clear();
    size_t open = 0;
    std::uint32_t last = 0;
    auto push = [&](float c, int cell) {
        std::uint32_t key = KeyOf(c);
        open_[key == last ? 0 : 32 - std::countl_zero(key ^ last)].push_back({c, cell});
        ++open;
    };
    for (int i : targetCells_) {
        cost_[i] = 0.0f;
        push(0.0f, i);
    }
    // Cells costlier than the ball's own (with a margin for a step back)
    // are not on its way: the search ends there.
    float limit = kUnreachable;
    while (open > 0) {
        if (open_[0].empty()) {
            size_t b = 1;
            while (open_[b].empty()) ++b;
            std::uint32_t low = KeyOf(open_[b].front().first);
            for (const Item& item : open_[b]) low = std::min(low, KeyOf(item.first));
            last = low;
            for (const Item& item : open_[b]) {
                std::uint32_t key = KeyOf(item.first);
                open_[key == last ? 0 : 32 - std::countl_zero(key ^ last)].push_back(item);
            }
            open_[b].clear();
        }
        auto [c, cell] = open_[0].back();
        open_[0].pop_back();
        --open;
        if (c > cost_[cell]) continue;
        if (c > limit) break;
        if (cell == from) limit = c * kSearchBeyond + kSearchMargin;
        Relax(cell, c, push);
    }
}

int AutoplayPitchMap::NextStep(int cell, const Jump** jump) const {
    if (jump) *jump = nullptr;
    if (!IsGround(cell) || stepCost_.empty()) return -1;
    int best = -1;
    float bestCost = kUnreachable;
    // The neighbours a ball rolls on to, in the order of the directions.
    for (unsigned ls = links_[cell]; ls; ls &= ls - 1) {
        int dir = std::countr_zero(ls);
        int n = cell + offset_[dir];
        bool diagonal = dir >= 4;
        float c = cost_[n] + (diagonal ? 1.4142f : 1.0f) * 0.5f * (stepCost_[n] + stepCost_[cell]);
        if (c < bestCost) {
            bestCost = c;
            best = n;
        }
    }
    for (int j : jumpsFrom_[cell]) {
        const Jump& candidate = jumps_[j];
        float c = cost_[candidate.to] + candidate.length + kJumpPenalty + stepCost_[cell];
        if (c < bestCost) {
            bestCost = c;
            best = candidate.to;
            if (jump) *jump = &candidate;
        }
    }
    if (best >= 0 && jump && *jump && (*jump)->to != best) *jump = nullptr;
    // The target cells are where the way ends.
    if (target_[cell] || bestCost >= kUnreachable) return -1;
    return best;
}

bool AutoplayPitchMap::Joined(int a, int b) const {
    return height_.empty() || std::fabs(height_[a] - height_[b]) <= kStepHeight;
}

Vector3 AutoplayPitchMap::CentreOf(int cell) const {
    int ix = cell % width_, iz = cell / width_;
    return {minX_ + (ix + 0.5f) * kCell, groundY_, minZ_ + (iz + 0.5f) * kCell};
}

int AutoplayPitchMap::NearestGround(const Vector3& p, int radius) const {
    if (!built()) return -1;
    int cx = FloorToInt((p.x - minX_) / kCell);
    int cz = FloorToInt((p.z - minZ_) / kCell);
    int best = -1;
    float bestD = 1e9f;
    for (int z = cz - radius; z <= cz + radius; ++z)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (!Inside(x, z) || cells_[Index(x, z)] != Cell::Ground) continue;
            float d = float((x - cx) * (x - cx) + (z - cz) * (z - cz));
            if (d < bestD) {
                bestD = d;
                best = Index(x, z);
            }
        }
    return best;
}

bool AutoplayPitchMap::LineClearOfBlocks(const Vector3& a, const Vector3& b) const {
    Vector3 d(b.x - a.x, 0.0f, b.z - a.z);
    int samples = std::max(1, static_cast<int>(d.magnitude() / 0.5f));
    for (int i = 0; i <= samples; ++i) {
        int c = CellAt(a + d * (float(i) / samples));
        if (c >= 0 && cells_[c] == Cell::Blocked) return false;
    }
    return true;
}

bool AutoplayPitchMap::LineOnGround(const Vector3& a, const Vector3& b, float clearance) const {
    Vector3 d(b.x - a.x, 0.0f, b.z - a.z);
    int samples = std::max(1, static_cast<int>(d.magnitude() / 0.5f));
    for (int i = 0; i <= samples; ++i) {
        int c = CellAt(a + d * (float(i) / samples));
        if (!IsGround(c) || clearance_[c] < clearance) return false;
    }
    return true;
}

float AutoplayPitchMap::RoomAlong(const Vector3& p, const Vector3& dir, float most) const {
    const float step = 0.25f;
    for (float d = step; d <= most; d += step)
        if (heights_.HeightAt(p.x + dir.x * d, p.z + dir.z * d) == AutoplayHeightField::kNone) return d - step;
    return most;
}
