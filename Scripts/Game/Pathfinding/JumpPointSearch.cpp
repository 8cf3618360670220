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
        const bool* const cells = &blockedCells[0];
        const int32_t stride = map.columns + 2;
        auto at = [cells, stride](int32_t row, int32_t column) { return cells[row * stride + column]; };
        if (!IsOneJumpDirection(direction))
            return TileIndex::invalid;
        const TileIndex step = DirectionOffset(std::countr_zero(static_cast<uint32_t>(direction)));
        for (;;)
        {
            cell = cell + step;
            const int32_t r = cell.row, c = cell.column;
            // The border ring ends every run that leaves the map.
            if (!map.InBounds(cell) || at(r, c))
                return TileIndex::invalid;
            if (cell == goalCell)
                return cell;
            bool forced = false;
            switch (direction)
            {
            case kUp:
                forced = (at(r, c - 1) && !at(r - 1, c - 1)) || (at(r, c + 1) && !at(r - 1, c + 1));
                break;
            case kRight:
                forced = (at(r - 1, c) && !at(r - 1, c + 1)) || (at(r + 1, c) && !at(r + 1, c + 1));
                break;
            case kDown:
                forced = (at(r, c - 1) && !at(r + 1, c - 1)) || (at(r, c + 1) && !at(r + 1, c + 1));
                break;
            case kLeft:
                forced = (at(r - 1, c) && !at(r - 1, c - 1)) || (at(r + 1, c) && !at(r + 1, c - 1));
                break;
            case kUpRight:
                forced = (at(r + 1, c) && !at(r + 1, c + 1)) || (at(r, c - 1) && !at(r - 1, c - 1));
                break;
            case kDownRight:
                forced = (at(r - 1, c) && !at(r - 1, c + 1)) || (at(r, c - 1) && !at(r + 1, c - 1));
                break;
            case kDownLeft:
                forced = (at(r - 1, c) && !at(r - 1, c - 1)) || (at(r, c + 1) && !at(r + 1, c + 1));
                break;
            case kUpLeft:
                forced = (at(r + 1, c) && !at(r + 1, c - 1)) || (at(r, c + 1) && !at(r - 1, c + 1));
                break;
            default:
                return TileIndex::invalid;
            }
            if (forced)
                return cell;
            if ((direction & kStraightMask) == 0)
            {
                // A diagonal run stops where either of its straight parts
                // finds a point: vertical first, then horizontal.
                const int32_t vertical = (direction & (kUpRight | kUpLeft)) != 0 ? kUp : kDown;
                const int32_t horizontal = (direction & (kUpRight | kDownRight)) != 0 ? kRight : kLeft;
                if (Jump(cell, vertical, goalCell).row != -1 || Jump(cell, horizontal, goalCell).row != -1)
                    return cell;
            }
        }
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
