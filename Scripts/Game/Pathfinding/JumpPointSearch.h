#pragma once
// "TarvoGame.JumpPointSearch": a best-first search over a JumpPointGrid that
// expands only jump points of the eight-connected grid. Everything here is
// in bordered coordinates. Used as Begin; Step while searching until it
// answers a node; BuildPath; Reset.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Game/Pathfinding/JumpPointNode.h"
#include "Scripts/Game/Pathfinding/PriorityQueue.h"

namespace TarvoGame
{
    class JumpPointGrid;

    class JumpPointSearch : public ScriptObject
    {
        TARVO_CLASS_NAMED(JumpPointSearch, ScriptObject, "JumpPointSearch", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        typedef PriorityQueue<float, Ref<JumpPointNode>> OpenList;

        // A straight run costs 1 a cell, a diagonal one this (not the exact root of 2).
        static constexpr float kDiagonalCost = 1.414214f;

        void Ctor(const Ref<JumpPointGrid>& searched);

        bool Begin(TileMapKit::TileIndex start, TileMapKit::TileIndex goalCell);
        // The goal node once it is popped, else null.
        Ref<JumpPointNode> Step();
        // The path from the start to the node, in tile coordinates.
        static void BuildPath(const Ref<JumpPointNode>& node, const Ref<List<TileMapKit::TileIndex>>& path);
        // Every node of this search back to the pool.
        void Reset();

        void JumpFrom(TileMapKit::TileIndex cell, int32_t arrival, TileMapKit::TileIndex goalCell);
        // The jump point reached from cell in the direction, or TileIndex.invalid.
        TileMapKit::TileIndex Jump(TileMapKit::TileIndex cell, int32_t direction, TileMapKit::TileIndex goalCell);
        int32_t NeighbourDirections(TileMapKit::TileIndex cell, int32_t arrival) const;
        static int32_t NaturalDirections(int32_t arrival);
        static TileMapKit::TileIndex StepInDirection(TileMapKit::TileIndex cell, int32_t direction);
        static int32_t DirectionBetween(TileMapKit::TileIndex from, TileMapKit::TileIndex to);
        static float Distance(TileMapKit::TileIndex a, TileMapKit::TileIndex b);
        // The shared direction table: entry i is the move of bit 1 << i.
        static TileMapKit::TileIndex DirectionOffset(int32_t index);

        bool get_IsSearching() const { return isSearching; }
        int32_t CountActiveNodes() const { return activeNodes->get_Count(); }
        int32_t get_SuccessorCount() const { return successorCount; }
        TileMapKit::TileIndex GetSuccessor(int32_t index) const { return (*successors)[index]; }

        Ref<JumpPointGrid> grid;
        Ref<Array<TileMapKit::TileIndex>> successors;
        int32_t successorCount = 0;
        TileMapKit::TileIndex goal;
        bool isSearching = false;
        // The closed set: a cell is closed when its entry holds this search's stamp.
        Ref<Array<int32_t>> closedStamps;
        int32_t closedStamp = 0;
        Ref<OpenList> openList;
        Ref<List<Ref<JumpPointNode>>> activeNodes;

    private:
        // The cell's entry of the closed stamps.
        int32_t& ClosedStampOf(TileMapKit::TileIndex cell) const;
        bool IsClosed(TileMapKit::TileIndex cell) const;
        void Close(TileMapKit::TileIndex cell);
        void ClearClosedCells();
        bool Blocked(int32_t row, int32_t column) const;
        // A node for the cell, remembered for Reset and pushed under cost + estimate.
        void Open(const Ref<JumpPointNode>& parent, TileMapKit::TileIndex cell, float cost, int32_t direction);
    };
}
