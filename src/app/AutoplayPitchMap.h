#pragma once
// What the autoplay bot knows of a placed level: a grid of 1-unit cells over
// the pitch (ground, void, blocked by boards and goal frames), the cells
// inside the goal, the jumps across gaps in the pitch, and a cost-to-goal
// field that keeps the ball off the edges and away from the AI players.
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/AutoplayHeightField.h"
#include "platform/Vector3.h"

namespace orvo {
class GameObject;
}

class AutoplayPitchMap {
public:
    enum class Cell : unsigned char { Void, Ground, Blocked };

    // A straight kick across void cells, from a take-off cell to a landing
    // cell (both ground).
    struct Jump {
        int from = -1;
        int to = -1;
        float length = 0;  // world units, take-off to landing
    };

    // An AI player as the planner sees it: keep out of `hard`, pay for
    // coming closer than `soft`.
    struct Hazard {
        orvo::Vector3 position;
        float hard = 0;
        float soft = 0;
        bool keeper = false;
    };

    // A collider's extent in the world, as the map reads it.
    struct Box2 {
        float minX, maxX, minZ, maxZ, minY, maxY;
        bool Contains(float x, float z, float grow = 0.0f) const {
            return x >= minX - grow && x <= maxX + grow && z >= minZ - grow && z <= maxZ + grow;
        }
    };

    // Reads the colliders below the layout: objects tagged "Plane" are
    // ground, other solid colliders low enough to stop a rolling ball are
    // blocked cells, and the trigger `goal` marks the target cells. False
    // when the layout has no ground or no goal cell.
    // A layout placed again (the same boxes, faces and goal) gets a copy of
    // the map built for it before.
    bool Build(const orvo::GameObject* layout, const orvo::GameObject* goal);
    bool built() const { return !cells_.empty(); }

    // Recomputes the cost field for the current hazards: toward the goal,
    // or toward the ground cells within 1.5 units of `waypoint`. With a
    // `from` cell (the ball's) only the cells on its way are made final:
    // those no costlier than it, with a margin; the rest keep kUnreachable
    // or an upper bound.
    void Plan(const std::vector<Hazard>& hazards, int from = -1);
    void PlanTo(const std::vector<Hazard>& hazards, const orvo::Vector3& waypoint, int from = -1);

    // -1 outside the grid. Here for the bot's look-ahead, which asks a
    // few thousand times a frame.
    int CellAt(const orvo::Vector3& p) const {
        if (!built()) return -1;
        int ix = FloorToInt((p.x - minX_) / kCellSize);
        int iz = FloorToInt((p.z - minZ_) / kCellSize);
        return Inside(ix, iz) ? Index(ix, iz) : -1;
    }
    orvo::Vector3 CentreOf(int cell) const;
    Cell TypeOf(int cell) const { return cells_[cell]; }
    bool IsGround(int cell) const { return cell >= 0 && cells_[cell] == Cell::Ground; }
    // Cells to the nearest cell that is not ground (0 off the ground).
    float ClearanceOf(int cell) const { return cell >= 0 ? clearance_[cell] : 0.0f; }
    // Cost to the target of the last plan; a large value where no path
    // leads. Inside an AI player's hard zone a step costs kHazardHardPenalty.
    float CostOf(int cell) const { return cell >= 0 ? cost_[cell] : kUnreachable; }
    // Cost to the goal with no AI players on the pitch.
    float FreeCostOf(int cell) const { return cell >= 0 && !freeCost_.empty() ? freeCost_[cell] : kUnreachable; }
    // No cell within `reach` of p (on the ground) costs less to the goal
    // with no AI players than this; 0 where the map cannot tell.
    float FreeCostFloor(const orvo::Vector3& p, float reach) const;
    // The same, from the smallest square that holds the reach (closer to
    // the cheapest cell really within it). The roll search asks it a few
    // thousand times a frame.
    float FreeCostFloorNear(const orvo::Vector3& p, float reach) const {
        int cell = CellAt(p);
        if (cell < 0) return 0.0f;
        // A point within reach of p lies in a cell at most reach + 1 cells
        // from p's each way: the square needs more cells than that.
        if (reach + 1.0f < static_cast<float>(kNearFloorCells[std::size(kNearFloorCells) - 1])) {
            int need = reach + 1.0f < 1.0f ? 0 : static_cast<int>(reach + 1.0f) + 1;
            int i = kNearFloorFor[need];
            if (!nearFloor_[i].empty()) return nearFloor_[i][cell];
        }
        return FreeCostFloor(p, reach);
    }
    // The step into this cell comes within an AI player's hard reach (last plan).
    bool InHardZone(int cell) const {
        return cell >= 0 && !stepCost_.empty() && stepCost_[cell] - baseStep_[cell] >= kHazardHardPenalty;
    }
    bool IsGoalCell(int cell) const { return cell >= 0 && goal_[cell]; }
    bool IsTargetCell(int cell) const { return cell >= 0 && target_[cell]; }
    // The nearest ground cell within `radius` cells (-1 when none).
    int NearestGround(const orvo::Vector3& p, int radius) const;

    // The lowest neighbour of ground `cell` in the free cost field (-1:
    // none lower, or not ground).
    int DownhillOf(int cell) const { return cell >= 0 && !downhill_.empty() ? downhill_[cell] : -1; }
    // The next move on the cheapest way to the goal from `cell`: a
    // neighbouring cell, or the landing cell of a jump (then *jump is set).
    int NextStep(int cell, const Jump** jump) const;
    // True when the straight line from a to b stays clear of blocked cells
    // (void is fine for a ball in the air).
    bool LineClearOfBlocks(const orvo::Vector3& a, const orvo::Vector3& b) const;
    // How far from p along the horizontal unit `dir` the ground goes on (up
    // to `most`), read from the pitch's own heights rather than the cells.
    float RoomAlong(const orvo::Vector3& p, const orvo::Vector3& dir, float most) const;
    // True when the straight line from a to b stays on ground cells with at
    // least `clearance` cells to the edge.
    bool LineOnGround(const orvo::Vector3& a, const orvo::Vector3& b, float clearance) const;

    orvo::Vector3 goalCentre() const { return goalCentre_; }
    float groundY() const { return groundY_; }
    // Half the width of the goal's trigger, across the mouth; the goal's
    // right and forward axes on the ground (the ball comes from -forward).
    float goalHalfWidth() const { return goalHalfWidth_; }
    orvo::Vector3 goalRight() const { return goalRight_; }
    orvo::Vector3 goalForward() const { return goalForward_; }
    const std::vector<Jump>& jumps() const { return jumps_; }
    // The heights of the pitch (ramps rise above the flat pieces).
    const AutoplayHeightField& heights() const { return heights_; }
    // Neighbouring ground cells a ball rolls between: no step up a ramp's
    // side between them.
    bool Joined(int a, int b) const;
    // Cost fields this map has computed (each Plan and PlanTo, every level;
    // a map copied for a layout placed again counts the plans that went
    // into building it).
    long solves() const { return solves_; }
    // Builds that found the layout mapped before and copied that map.
    int rebuildsSaved() const { return rebuildsSaved_; }

    // static_cast<int>(std::floor(v)), without the library call for the
    // values a pitch has.
    static int FloorToInt(float v) {
        if (!(v > -2e9f && v < 2e9f)) return static_cast<int>(std::floor(v));
        int i = static_cast<int>(v);
        return static_cast<float>(i) > v ? i - 1 : i;
    }

    static constexpr float kUnreachable = 1e9f;
    static constexpr float kCellSize = 1.0f;
    static constexpr float kHazardHardPenalty = 400.0f;

private:
    struct Built;
    // The map from what Build read of the layout and the goal.
    bool Lay(const std::vector<Box2>& ground, const std::vector<Box2>& blocks, const Box2& goal,
             const orvo::Vector3& goalRight, const orvo::Vector3& goalForward, AutoplayHeightField heights);
    float EdgeCost(int cell) const;
    static float HazardCost(const orvo::Vector3& p, const Hazard& h);
    void Solve(const std::vector<Hazard>& hazards, int from);
    // Offers a taken cell's cost to what leads to it, through `push`.
    template <class Push>
    void Relax(int cell, float c, Push& push);
    // The search over the step costs from the target cells; the bucket
    // queue is false (and leaves nothing) when a cost grows past what its
    // buckets tell apart, and the radix heap then searches instead.
    bool SearchBuckets(int from);
    void SearchRadix(int from);
    void ComputeClearance();
    void ComputeLinks();
    void ComputeFreeFloor();
    void ComputeDownhill();
    void FindJumps();
    void IndexJumps();
    bool SquareToRamp(int ix, int iz, int dir) const;
    int Index(int ix, int iz) const { return iz * width_ + ix; }
    bool Inside(int ix, int iz) const { return ix >= 0 && iz >= 0 && ix < width_ && iz < depth_; }

    float minX_ = 0, minZ_ = 0;
    int width_ = 0, depth_ = 0;
    float groundY_ = 0;
    std::vector<Cell> cells_;
    AutoplayHeightField heights_;
    std::vector<float> height_;  // of each ground cell's centre
    std::vector<float> clearance_;
    std::vector<bool> goal_;
    std::vector<bool> target_;  // of the last plan
    std::vector<int> targetCells_;  // the same, in order
    std::vector<int> goalCells_;
    // Per cell, a bit for each neighbour a ball rolls on to (no edge, no
    // step up a ramp's side, no corner cut).
    std::vector<unsigned char> links_;
    using Item = std::pair<float, int>;
    std::vector<Item> open_[33];  // the radix heap's buckets, by bit
    // The bucket queue's: per unit of cost, in a ring, the last entry of
    // the bucket's list (-1: empty) in a pool of entries.
    struct Entry {
        float cost;
        int cell;
        int next;
    };
    std::vector<int> ringHead_;
    std::vector<Entry> pool_;
    int offset_[8] = {};  // a neighbour's index less the cell's, per direction
    float maxBaseStep_ = 0;
    float maxJumpLength_ = 0;
    size_t hazardCount_ = 0;  // of the plan under way
    std::vector<float> cost_;
    std::vector<float> baseStep_;  // the edge term alone, fixed per layout
    std::vector<float> stepCost_;  // of the last Plan
    std::vector<float> freeCost_;
    // Per cell, the lowest free cost within kFloorCells cells each way.
    static constexpr int kFloorCells = 24;
    std::vector<float> freeFloor_;
    // The same for smaller squares.
    static constexpr int kNearFloorCells[] = {3, 5, 7, 9, 12, 15, 18, 21};
    // For a square of n cells or more each way, the first of them that has as many.
    static constexpr auto kNearFloorFor = [] {
        std::array<int, 22> first{};
        for (int n = 0; n < 22; ++n) {
            int i = 0;
            while (kNearFloorCells[i] < n) ++i;
            first[n] = i;
        }
        return first;
    }();
    std::vector<float> nearFloor_[std::size(kNearFloorCells)];
    std::vector<int> downhill_;
    std::vector<Jump> jumps_;
    std::vector<std::vector<int>> jumpsFrom_;  // per cell: indices into jumps_
    std::vector<int> jumpsTo_;       // indices into jumps_, by landing cell
    std::vector<int> jumpsToStart_;  // per cell, where its landings begin in jumpsTo_
    long solves_ = 0;
    int rebuildsSaved_ = 0;
    // The maps built before, shared by the copies of this one.
    std::shared_ptr<Built> built_;
    orvo::Vector3 goalCentre_;
    float goalHalfWidth_ = 0;
    orvo::Vector3 goalRight_ = orvo::Vector3(1, 0, 0);
    orvo::Vector3 goalForward_ = orvo::Vector3(0, 0, 1);
};
