#include "Scripts/Game/Pathfinding/JumpPointSearch.h"
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"

namespace TarvoGame
{
    using TileMapKit::TileIndex;

    namespace
    {
        constexpr int32_t kUp = 1, kRight = 2, kDown = 4, kLeft = 8, kUpRight = 16, kDownRight = 32, kDownLeft = 64, kUpLeft = 128;
        constexpr int32_t kStraightMask = kUp | kRight | kDown | kLeft;

        // Exactly one bit of the eight.
        bool IsOneJumpDirection(int32_t direction) { return direction > 0 && direction <= kUpLeft && (direction & (direction - 1)) == 0; }
    }

    TileIndex JumpPointSearch::DirectionOffset(int32_t index)
    {
        // In table order: bit 1 << i moves by entry i.
        static const TileIndex kOffsets[8] = { { -1, 0 }, { 0, 1 }, { 1, 0 }, { 0, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 }, { -1, -1 } };
        return kOffsets[index];
    }

    void JumpPointSearch::Ctor(const Ref<JumpPointGrid>& searched)
    {
        grid = searched;
        successors = Array<TileIndex>::New(8);
        closedStamps = Array<int32_t>::New(searched->CountCells());
        openList = New<OpenList>();
        activeNodes = New<List<Ref<JumpPointNode>>>();
    }

    bool JumpPointSearch::Blocked(int32_t row, int32_t column) const { return grid->IsBlocked(row, column); }

    bool JumpPointSearch::IsClosed(TileIndex cell) const { return (*closedStamps)[grid->CellIndex(cell.row, cell.column)] == closedStamp; }

    void JumpPointSearch::Close(TileIndex cell) { (*closedStamps)[grid->CellIndex(cell.row, cell.column)] = closedStamp; }

    void JumpPointSearch::ClearClosedCells()
    {
        // A new stamp empties the set; only when the stamps run out is the
        // array wiped, so that no stale entry matches a later stamp.
        if (closedStamp == std::numeric_limits<int32_t>::max())
        {
            Array<int32_t>& stamps = *closedStamps;
            for (int32_t i = 0; i < stamps.GetLength(); ++i)
                stamps[i] = 0;
            closedStamp = 0;
        }
        ++closedStamp;
    }

    bool JumpPointSearch::Begin(TileIndex start, TileIndex goalCell)
    {
        if (!grid->InBounds(start) || Blocked(start.row, start.column) || !grid->InBounds(goalCell) || Blocked(goalCell.row, goalCell.column))
            return false;
        goal = goalCell;
        ClearClosedCells();
        openList->Clear();
        Reset();
        Open(nullptr, start, 0.0f, 0);
        isSearching = true;
        return true;
    }

    void JumpPointSearch::Open(const Ref<JumpPointNode>& parent, TileIndex cell, float cost, int32_t direction)
    {
        Ref<JumpPointNode> node = JumpPointNode::Create(parent, cell, cost, direction);
        activeNodes->Add(node);
        // The start goes in under 0, not under its distance to the goal.
        openList->Push(parent == nullptr ? 0.0f : cost + Distance(cell, goal), node);
    }

    Ref<JumpPointNode> JumpPointSearch::Step()
    {
        Ref<JumpPointNode> node = openList->Pop();
        if (IsClosed(node->cell))
        {
            // A later entry of a cell already expanded.
            isSearching = !openList->IsEmpty();
            return nullptr;
        }
        if (node->cell == goal)
        {
            isSearching = false;
            return node;
        }
        Close(node->cell);
        JumpFrom(node->cell, node->direction, goal);
        for (int32_t i = 0; i < successorCount; ++i)
        {
            const TileIndex point = (*successors)[i];
            const int32_t direction = DirectionBetween(node->cell, point);
            const int32_t steps = (direction == kUp || direction == kDown) ? std::abs(point.row - node->cell.row) : std::abs(point.column - node->cell.column);
            const float stepCost = direction < kUpRight ? 1.0f : kDiagonalCost;
            Open(node, point, node->cost + static_cast<float>(steps) * stepCost, direction);
        }
        isSearching = !openList->IsEmpty();
        return nullptr;
    }

    void JumpPointSearch::BuildPath(const Ref<JumpPointNode>& node, const Ref<List<TileIndex>>& path)
    {
        path->Clear();
        for (Ref<JumpPointNode> at = node; at != nullptr; at = at->parent)
            path->Add(TileIndex(at->cell.row - 1, at->cell.column - 1));
        path->Reverse();
    }

    void JumpPointSearch::Reset()
    {
        for (Ref<JumpPointNode> node : activeNodes)
            JumpPointNode::Release(node);
        activeNodes->Clear();
    }

    void JumpPointSearch::JumpFrom(TileIndex cell, int32_t arrival, TileIndex goalCell)
    {
        const int32_t directions = NaturalDirections(arrival) | NeighbourDirections(cell, arrival);
        successorCount = 0;
        for (int32_t i = 0; i < 8; ++i)
        {
            const int32_t bit = 1 << i;
            if ((directions & bit) == 0)
                continue;
            const TileIndex neighbour = cell + DirectionOffset(i);
            if (!grid->InBounds(neighbour) || Blocked(neighbour.row, neighbour.column))
                continue;
            const TileIndex point = Jump(cell, bit, goalCell);
            if (point.row != -1)
                (*successors)[successorCount++] = point;
        }
    }

    namespace
    {
        // The blocked cells of one grid, read in place, and the goal of the
        // running search.
        struct JumpMap
        {
            const bool* cells;
            int32_t stride;
            int32_t rows;
            int32_t columns;
            TileIndex goal;

            bool At(int32_t row, int32_t column) const { return cells[row * stride + column]; }
        };

        // One run for one direction: the direction is a constant of each
        // copy, so a step of the search's innermost loop tests only its own
        // pair of conditions, with no dispatch per cell.
        template<int32_t kDirection>
        TileIndex JumpRun(const JumpMap& map, TileIndex cell)
        {
            constexpr int32_t kRowStep = (kDirection & (kUp | kUpRight | kUpLeft)) != 0 ? -1 : (kDirection & (kDown | kDownRight | kDownLeft)) != 0 ? 1 : 0;
            constexpr int32_t kColumnStep = (kDirection & (kLeft | kUpLeft | kDownLeft)) != 0 ? -1 : (kDirection & (kRight | kUpRight | kDownRight)) != 0 ? 1 : 0;
            for (;;)
            {
                cell.row += kRowStep;
                cell.column += kColumnStep;
                const int32_t r = cell.row, c = cell.column;
                // The border ring ends every run that leaves the map; the
                // bounds test keeps the reads inside the array even when
                // script code has cleared a border cell.
                if (r < 1 || r > map.rows || c < 1 || c > map.columns || map.At(r, c))
                    return TileIndex::invalid;
                if (cell == map.goal)
                    return cell;
                bool forced;
                if constexpr (kDirection == kUp)
                    forced = (map.At(r, c - 1) && !map.At(r - 1, c - 1)) || (map.At(r, c + 1) && !map.At(r - 1, c + 1));
                else if constexpr (kDirection == kRight)
                    forced = (map.At(r - 1, c) && !map.At(r - 1, c + 1)) || (map.At(r + 1, c) && !map.At(r + 1, c + 1));
                else if constexpr (kDirection == kDown)
                    forced = (map.At(r, c - 1) && !map.At(r + 1, c - 1)) || (map.At(r, c + 1) && !map.At(r + 1, c + 1));
                else if constexpr (kDirection == kLeft)
                    forced = (map.At(r - 1, c) && !map.At(r - 1, c - 1)) || (map.At(r + 1, c) && !map.At(r + 1, c - 1));
                else if constexpr (kDirection == kUpRight)
                    forced = (map.At(r + 1, c) && !map.At(r + 1, c + 1)) || (map.At(r, c - 1) && !map.At(r - 1, c - 1));
                else if constexpr (kDirection == kDownRight)
                    forced = (map.At(r - 1, c) && !map.At(r - 1, c + 1)) || (map.At(r, c - 1) && !map.At(r + 1, c - 1));
                else if constexpr (kDirection == kDownLeft)
                    forced = (map.At(r - 1, c) && !map.At(r - 1, c - 1)) || (map.At(r, c + 1) && !map.At(r + 1, c + 1));
                else
                    forced = (map.At(r + 1, c) && !map.At(r + 1, c - 1)) || (map.At(r, c + 1) && !map.At(r - 1, c + 1));
                if (forced)
                    return cell;
                if constexpr ((kDirection & kStraightMask) == 0)
                {
                    // A diagonal run stops where either of its straight parts
                    // finds a point: vertical first, then horizontal.
                    constexpr int32_t kVertical = kRowStep < 0 ? kUp : kDown;
                    constexpr int32_t kHorizontal = kColumnStep > 0 ? kRight : kLeft;
                    if (JumpRun<kVertical>(map, cell).row != -1 || JumpRun<kHorizontal>(map, cell).row != -1)
                        return cell;
                }
            }
        }

        TileIndex JumpIn(const JumpMap& map, TileIndex cell, int32_t direction)
        {
            switch (direction)
            {
            case kUp: return JumpRun<kUp>(map, cell);
            case kRight: return JumpRun<kRight>(map, cell);
            case kDown: return JumpRun<kDown>(map, cell);
            case kLeft: return JumpRun<kLeft>(map, cell);
            case kUpRight: return JumpRun<kUpRight>(map, cell);
            case kDownRight: return JumpRun<kDownRight>(map, cell);
            case kDownLeft: return JumpRun<kDownLeft>(map, cell);
            case kUpLeft: return JumpRun<kUpLeft>(map, cell);
            default: return TileIndex::invalid;
            }
        }
    }

    TileIndex JumpPointSearch::Jump(TileIndex cell, int32_t direction, TileIndex goalCell)
    {
        // The search's innermost loop, so it reads the blocked cells in
        // place: a cell inside the map has its eight neighbours inside the
        // bordered array, and each step is tested against the map first, so
        // none of the reads needs the array's own index check. The
        // collector never moves the array.
        const JumpPointGrid& map = *grid;
        Array<bool>& blockedCells = *map.blocked;
        if (blockedCells.GetLength() != map.CountCells())
            return TileIndex::invalid;
        return JumpIn(JumpMap{ &blockedCells[0], map.columns + 2, map.rows, map.columns, goalCell }, cell, direction);
    }

    int32_t JumpPointSearch::NeighbourDirections(TileIndex cell, int32_t arrival) const
    {
        const int32_t r = cell.row, c = cell.column;
        auto pick = [](bool blockedCell, int32_t direction) { return blockedCell ? direction : 0; };
        switch (arrival)
        {
        case kUp: return pick(Blocked(r, c - 1), kUpLeft) | pick(Blocked(r, c + 1), kUpRight);
        case kRight: return pick(Blocked(r - 1, c), kUpRight) | pick(Blocked(r + 1, c), kDownRight);
        case kDown: return pick(Blocked(r, c - 1), kDownLeft) | pick(Blocked(r, c + 1), kDownRight);
        case kLeft: return pick(Blocked(r - 1, c), kUpLeft) | pick(Blocked(r + 1, c), kDownLeft);
        case kUpRight: return pick(Blocked(r, c - 1), kUpLeft) | pick(Blocked(r + 1, c), kDownRight);
        case kDownRight: return pick(Blocked(r - 1, c), kUpRight) | pick(Blocked(r, c - 1), kDownLeft);
        case kDownLeft: return pick(Blocked(r - 1, c), kUpLeft) | pick(Blocked(r, c + 1), kDownRight);
        case kUpLeft: return pick(Blocked(r, c + 1), kUpRight) | pick(Blocked(r + 1, c), kDownLeft);
        default: return 0;
        }
    }

    int32_t JumpPointSearch::NaturalDirections(int32_t arrival)
    {
        switch (arrival)
        {
        case kUp:
        case kRight:
        case kDown:
        case kLeft: return arrival;
        case kUpRight: return kUpRight | kRight | kUp;
        case kDownRight: return kDownRight | kDown | kRight;
        case kDownLeft: return kDownLeft | kLeft | kDown;
        case kUpLeft: return kUpLeft | kLeft | kUp;
        default: return -1;
        }
    }

    TileIndex JumpPointSearch::StepInDirection(TileIndex cell, int32_t direction)
    {
        // One direction: its table entry; anything else has none.
        if (!IsOneJumpDirection(direction))
            return TileIndex::invalid;
        return cell + DirectionOffset(std::countr_zero(static_cast<uint32_t>(direction)));
    }

    int32_t JumpPointSearch::DirectionBetween(TileIndex from, TileIndex to)
    {
        if (to.row < from.row)
            return to.column < from.column ? kUpLeft : (to.column == from.column ? kUp : kUpRight);
        if (to.row == from.row)
            return to.column < from.column ? kLeft : kRight;
        return to.column < from.column ? kDownLeft : (to.column == from.column ? kDown : kDownRight);
    }

    float JumpPointSearch::Distance(TileIndex a, TileIndex b)
    {
        const float rows = static_cast<float>(a.row - b.row);
        const float columns = static_cast<float>(a.column - b.column);
        return std::sqrt(rows * rows + columns * columns);
    }
}
