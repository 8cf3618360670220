#include "Scripts/Game/Pathfinding/JumpPointSearch.h"
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"

namespace TarvoGame
{
    using TileMapKit::TileIndex;

    namespace
    {
        constexpr int32_t kUp = 1, kRight = 2, kDown = 4, kLeft = 8, kUpRight = 16, kDownRight = 32, kDownLeft = 64, kUpLeft = 128;

        // Exactly one bit of the eight.
        bool IsOneJumpDirection(int32_t direction) { return direction > 0 && direction <= kUpLeft && (direction & (direction - 1)) == 0; }

        // The direction table in table order: bit 1 << i moves by entry i.
        // Plain constants, so a lookup needs no first-use guard and inlines
        // into the expansion loop.
        constexpr int32_t kRowSteps[8] = { -1, 0, 1, 0, -1, 1, 1, -1 };
        constexpr int32_t kColumnSteps[8] = { 0, 1, 0, -1, 1, 1, -1, -1 };
    }

    TileIndex JumpPointSearch::DirectionOffset(int32_t index) { return TileIndex(kRowSteps[index], kColumnSteps[index]); }

    void JumpPointSearch::Ctor(const Ref<JumpPointGrid>& searched)
    {
        grid = searched;
        successors = Array<TileIndex>::New(8);
        closedStamps = Array<int32_t>::New(searched->CountCells());
        openList = New<OpenList>();
        activeNodes = New<List<Ref<JumpPointNode>>>();
    }

    bool JumpPointSearch::Blocked(int32_t row, int32_t column) const { return grid->IsBlocked(row, column); }

    // The per-node steps below reach the search's own fields without a
    // second thread check: they run in its methods, reached through a
    // checked reference. A null field still raises.
    int32_t& JumpPointSearch::ClosedStampOf(TileIndex cell) const
    {
        return (*closedStamps.AccessOnCheckedThread())[grid.AccessOnCheckedThread()->CellIndex(cell.row, cell.column)];
    }

    bool JumpPointSearch::IsClosed(TileIndex cell) const { return ClosedStampOf(cell) == closedStamp; }

    void JumpPointSearch::Close(TileIndex cell) { ClosedStampOf(cell) = closedStamp; }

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
        activeNodes.AccessOnCheckedThread()->Add(node);
        // The start goes in under 0, not under its distance to the goal. A
        // node is a plain object, null only when there is none: the raw test.
        openList.AccessOnCheckedThread()->Push(parent.IsNull() ? 0.0f : cost + Distance(cell, goal), node);
    }

    Ref<JumpPointNode> JumpPointSearch::Step()
    {
        OpenList& open = *openList.AccessOnCheckedThread();
        Ref<JumpPointNode> node = open.Pop();
        const JumpPointNode& popped = *node.AccessOnCheckedThread();
        if (IsClosed(popped.cell))
        {
            // A later entry of a cell already expanded.
            isSearching = !open.IsEmpty();
            return nullptr;
        }
        if (popped.cell == goal)
        {
            isSearching = false;
            return node;
        }
        const TileIndex cell = popped.cell;
        const float cost = popped.cost;
        Close(cell);
        JumpFrom(cell, popped.direction, goal);
        Array<TileIndex>& points = *successors.AccessOnCheckedThread();
        for (int32_t i = 0; i < successorCount; ++i)
        {
            const TileIndex point = points[i];
            const int32_t direction = DirectionBetween(cell, point);
            const int32_t steps = (direction == kUp || direction == kDown) ? std::abs(point.row - cell.row) : std::abs(point.column - cell.column);
            const float stepCost = direction < kUpRight ? 1.0f : kDiagonalCost;
            Open(node, point, cost + static_cast<float>(steps) * stepCost, direction);
        }
        isSearching = !open.IsEmpty();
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
        JumpPointNode::ReleaseAll(activeNodes);
        activeNodes->Clear();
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

        // Eight cells as one word, a byte each (0 free, 1 blocked), the
        // first cell in the lowest byte.
        static_assert(std::endian::native == std::endian::little, "the row run reads cells in the low byte first");
        uint64_t LoadCells(const bool* first)
        {
            uint64_t word;
            std::memcpy(&word, first, sizeof word);
            return word;
        }

        // The byte of cell `index` of such a word, or none outside 0 to 7.
        uint64_t CellMark(int32_t index) { return static_cast<uint32_t>(index) < 8 ? uint64_t(1) << (index * 8) : 0; }

        // One straight run along a row (kColumnStep +1 or -1): a cell stops
        // the run when it is blocked (no point), is the goal, or has a wall
        // beside it whose next cell along the run is free (a point). The
        // conditions are byte ands, so a cell costs no branch of its own.
        template<int32_t kColumnStep>
        TileIndex RowRun(const JumpMap& map, TileIndex cell)
        {
            const int32_t r = cell.row;
            int32_t c = cell.column + kColumnStep;
            // The border ring ends every run that leaves the map; the bounds
            // tests keep the reads inside the array even when script code
            // has cleared a border cell.
            if (r < 1 || r > map.rows)
                return TileIndex::invalid;
            const bool* above = map.cells + (r - 1) * map.stride;
            const bool* at = above + map.stride;
            const bool* below = at + map.stride;
            const int32_t goalColumn = map.goal.row == r ? map.goal.column : -1;
            // Open rows are long runs: eight cells a step, their stop
            // conditions one word each, while all eight and their next
            // cells lie inside the row. The cell loop below finishes the run
            // and is the rule this path must agree with.
            constexpr int32_t kWord = 8;
            for (;;)
            {
                const int32_t first = kColumnStep > 0 ? c : c - (kWord - 1);
                if (first < 1 || first + kWord - 1 > map.columns)
                    break;
                const uint64_t stops = LoadCells(at + first) | (LoadCells(above + first) & ~LoadCells(above + first + kColumnStep)) |
                    (LoadCells(below + first) & ~LoadCells(below + first + kColumnStep)) | CellMark(goalColumn - first);
                if (stops != 0)
                {
                    // The first stop in the run's own order: the lowest byte
                    // going right, the highest going left.
                    c = kColumnStep > 0 ? first + std::countr_zero(stops) / 8 : first + (kWord - 1) - std::countl_zero(stops) / 8;
                    return at[c] ? TileIndex::invalid : TileIndex(r, c);
                }
                c += kColumnStep * kWord;
            }
            for (; c >= 1 && c <= map.columns; c += kColumnStep)
            {
                if (at[c])
                    return TileIndex::invalid;
                if (c == goalColumn || (above[c] & !above[c + kColumnStep]) | (below[c] & !below[c + kColumnStep]))
                    return TileIndex(r, c);
            }
            return TileIndex::invalid;
        }

        // The four cells from `first` as one word, the first in the lowest byte.
        uint32_t LoadFourCells(const bool* first)
        {
            uint32_t word;
            std::memcpy(&word, first, sizeof word);
            return word;
        }

        // One straight run along a column (kRowStep +1 or -1), with the
        // row run's stop rule turned a quarter. A cell's row and the next
        // one along the run are read as words of four cells around the
        // column, so a cell costs one load; the next row's word is the
        // following cell's own. The run ends at the border row, or at the
        // goal when it meets it, so the rows to test are counted up front,
        // with no test per cell for the goal or the end.
        template<int32_t kRowStep>
        TileIndex ColumnRun(const JumpMap& map, TileIndex cell)
        {
            const int32_t c = cell.column;
            if (c < 1 || c > map.columns)
                return TileIndex::invalid;
            const int32_t r = cell.row + kRowStep;
            if (r < 1 || r > map.rows)
                return TileIndex::invalid;
            // The word starts two cells left of the column going down and
            // one going up: the reads stay inside the bordered array, whose
            // first and last cells only a word of the border row can reach.
            constexpr int32_t kWordStart = kRowStep > 0 ? -2 : -1;
            constexpr uint32_t kCell = kRowStep > 0 ? 0x00FF0000u : 0x0000FF00u;
            constexpr uint32_t kSides = kRowStep > 0 ? 0xFF00FF00u : 0x00FF00FFu;
            // Blocked, or a wall beside the cell whose next cell along the
            // run is free: the bytes are 0 or 1, so the ands work bytewise.
            const auto stops = [](uint32_t cells, uint32_t next) { return cells & (kCell | (~next & kSides)); };
            const int32_t border = kRowStep > 0 ? map.rows + 1 : 0;
            const bool toGoal = map.goal.column == c && (kRowStep > 0 ? map.goal.row >= r && map.goal.row <= map.rows : map.goal.row <= r && map.goal.row >= 1);
            const int32_t endRow = toGoal ? map.goal.row : border;
            const int32_t ahead = kRowStep * map.stride;
            const bool* at = map.cells + r * map.stride + c;
            // Rows from `at` up to the end row, which is not among them.
            int32_t left = (endRow - r) * kRowStep;
            uint32_t cells = LoadFourCells(at + kWordStart);
            // Open columns are long runs: two rows a step, one branch for
            // both, while both lie before the end row; one row may be left.
            for (; left >= 2; left -= 2, at += 2 * ahead)
            {
                const uint32_t next = LoadFourCells(at + ahead + kWordStart);
                const uint32_t after = LoadFourCells(at + 2 * ahead + kWordStart);
                const uint32_t first = stops(cells, next);
                if ((first | stops(next, after)) != 0)
                {
                    if (first == 0)
                    {
                        at += ahead;
                        --left;
                    }
                    return *at ? TileIndex::invalid : TileIndex(endRow - left * kRowStep, c);
                }
                cells = after;
            }
            if (left == 1)
            {
                if (stops(cells, LoadFourCells(at + ahead + kWordStart)) != 0)
                    return *at ? TileIndex::invalid : TileIndex(endRow - kRowStep, c);
                at += ahead;
            }
            // The border, or the goal unless it is blocked.
            return !toGoal || *at ? TileIndex::invalid : TileIndex(endRow, c);
        }

        // One diagonal run: the direction is a constant of each copy, so a
        // step tests only its own pair of conditions, with no dispatch per
        // cell.
        template<int32_t kDirection>
        TileIndex DiagonalRun(const JumpMap& map, TileIndex cell)
        {
            constexpr int32_t kRowStep = (kDirection & (kUpRight | kUpLeft)) != 0 ? -1 : 1;
            constexpr int32_t kColumnStep = (kDirection & (kUpLeft | kDownLeft)) != 0 ? -1 : 1;
            for (;;)
            {
                cell.row += kRowStep;
                cell.column += kColumnStep;
                const int32_t r = cell.row, c = cell.column;
                if (r < 1 || r > map.rows || c < 1 || c > map.columns || map.At(r, c))
                    return TileIndex::invalid;
                if (cell == map.goal)
                    return cell;
                // The wall beside the run on the side it comes from (one row
                // back, one column back) with the cell past it free.
                if ((map.At(r - kRowStep, c) && !map.At(r - kRowStep, c + kColumnStep)) || (map.At(r, c - kColumnStep) && !map.At(r + kRowStep, c - kColumnStep)))
                    return cell;
                // A diagonal run stops where either of its straight parts
                // finds a point: vertical first, then horizontal.
                if (ColumnRun<kRowStep>(map, cell).row != -1 || RowRun<kColumnStep>(map, cell).row != -1)
                    return cell;
            }
        }

        TileIndex JumpIn(const JumpMap& map, TileIndex cell, int32_t direction)
        {
            switch (direction)
            {
            case kUp: return ColumnRun<-1>(map, cell);
            case kRight: return RowRun<1>(map, cell);
            case kDown: return ColumnRun<1>(map, cell);
            case kLeft: return RowRun<-1>(map, cell);
            case kUpRight: return DiagonalRun<kUpRight>(map, cell);
            case kDownRight: return DiagonalRun<kDownRight>(map, cell);
            case kDownLeft: return DiagonalRun<kDownLeft>(map, cell);
            case kUpLeft: return DiagonalRun<kUpLeft>(map, cell);
            default: return TileIndex::invalid;
            }
        }

        // The forced directions of a cell for its arrival: `blocked` reads
        // a cell, checked or in place as the caller may.
        template<class Blocked>
        int32_t ForcedDirections(const Blocked& blocked, TileIndex cell, int32_t arrival)
        {
            const int32_t r = cell.row, c = cell.column;
            auto pick = [](bool blockedCell, int32_t direction) { return blockedCell ? direction : 0; };
            switch (arrival)
            {
            case kUp: return pick(blocked(r, c - 1), kUpLeft) | pick(blocked(r, c + 1), kUpRight);
            case kRight: return pick(blocked(r - 1, c), kUpRight) | pick(blocked(r + 1, c), kDownRight);
            case kDown: return pick(blocked(r, c - 1), kDownLeft) | pick(blocked(r, c + 1), kDownRight);
            case kLeft: return pick(blocked(r - 1, c), kUpLeft) | pick(blocked(r + 1, c), kDownLeft);
            case kUpRight: return pick(blocked(r, c - 1), kUpLeft) | pick(blocked(r + 1, c), kDownRight);
            case kDownRight: return pick(blocked(r - 1, c), kUpRight) | pick(blocked(r, c - 1), kDownLeft);
            case kDownLeft: return pick(blocked(r - 1, c), kUpLeft) | pick(blocked(r, c + 1), kDownRight);
            case kUpLeft: return pick(blocked(r, c + 1), kUpRight) | pick(blocked(r + 1, c), kDownLeft);
            default: return 0;
            }
        }

        bool MakeJumpMap(const JumpPointGrid& searched, TileIndex goalCell, JumpMap& map)
        {
            // The search's innermost loops read the blocked cells in place:
            // a cell inside the map has its eight neighbours inside the
            // bordered array, and each step is tested against the map first,
            // so none of the reads needs the array's own index check. The
            // collector never moves the array. Its callers run in the
            // search's methods, so the thread is checked already.
            Array<bool>& blockedCells = *searched.blocked.AccessOnCheckedThread();
            if (blockedCells.GetLength() != searched.CountCells())
                return false;
            map = JumpMap{ &blockedCells[0], searched.columns + 2, searched.rows, searched.columns, goalCell };
            return true;
        }
    }

    void JumpPointSearch::JumpFrom(TileIndex cell, int32_t arrival, TileIndex goalCell)
    {
        successorCount = 0;
        const JumpPointGrid& searched = *grid.AccessOnCheckedThread();
        JumpMap map;
        if (!MakeJumpMap(searched, goalCell, map))
            return;
        // One map for the cell's eight runs. Search nodes are inner cells,
        // whose neighbours are read in place; any other cell goes through
        // the checked reads.
        const int32_t forced = searched.InBounds(cell) ? ForcedDirections([&map](int32_t r, int32_t c) { return map.At(r, c); }, cell, arrival)
                                                       : NeighbourDirections(cell, arrival);
        Array<TileIndex>& points = *successors.AccessOnCheckedThread();
        // The set directions only, lowest bit first: the table order.
        for (uint32_t directions = static_cast<uint32_t>(NaturalDirections(arrival) | forced) & 0xFFu; directions != 0; directions &= directions - 1)
        {
            const int32_t i = std::countr_zero(directions);
            const int32_t bit = 1 << i;
            const TileIndex neighbour = cell + DirectionOffset(i);
            if (!searched.InBounds(neighbour) || map.At(neighbour.row, neighbour.column))
                continue;
            const TileIndex point = JumpIn(map, cell, bit);
            if (point.row != -1)
                points[successorCount++] = point;
        }
    }

    TileIndex JumpPointSearch::Jump(TileIndex cell, int32_t direction, TileIndex goalCell)
    {
        JumpMap map;
        return MakeJumpMap(*grid, goalCell, map) ? JumpIn(map, cell, direction) : TileIndex::invalid;
    }

    int32_t JumpPointSearch::NeighbourDirections(TileIndex cell, int32_t arrival) const
    {
        return ForcedDirections([this](int32_t r, int32_t c) { return Blocked(r, c); }, cell, arrival);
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
