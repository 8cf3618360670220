#pragma once
// "TileMapKit.PaintTools": the tile map's process-wide events, shapes of
// cells (PaintToolsShapes.cpp) and painting many cells in one bulk edit
// (PaintToolsPainting.cpp). Shapes and painting reuse shared scratch lists
// and a set: main thread only, not re-entrant. Handlers are
// added and removed with compare-and-swap loops over immutable delegate
// chains, safe from any thread; a raise reads the chain once and calls the
// handlers in subscription order, and does nothing without subscribers.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Kits/TileMap/PaintingArgs.h"
#include "Scripts/Kits/TileMap/TileEvents.h"

template<class T>
class HashSet;

namespace TileMapKit
{
    class ITileContext;
    class TileSystem;

    class PaintTools : public ScriptObject
    {
        TARVO_CLASS_NAMED(PaintTools, ScriptObject, "PaintTools", "TileMapKit", KitTexts::kGameImage)
    public:
        static void add_TilePainted(const Ref<TilePaintedEventHandler>& handler) { CombineAtomically(s_TilePainted, handler); }
        static void remove_TilePainted(const Ref<TilePaintedEventHandler>& handler) { RemoveAtomically(s_TilePainted, handler); }
        static void add_WillEraseTile(const Ref<WillEraseTileEventHandler>& handler) { CombineAtomically(s_WillEraseTile, handler); }
        static void remove_WillEraseTile(const Ref<WillEraseTileEventHandler>& handler) { RemoveAtomically(s_WillEraseTile, handler); }
        static void add_ChunkCreated(const Ref<ChunkCreatedEventHandler>& handler) { CombineAtomically(s_ChunkCreated, handler); }
        static void remove_ChunkCreated(const Ref<ChunkCreatedEventHandler>& handler) { RemoveAtomically(s_ChunkCreated, handler); }

        // The context's tile system and cell, and the tile.
        static void RaiseTilePainted(const Ref<ITileContext>& context, const Ref<TileData>& tile);
        static void RaiseWillEraseTile(const WillEraseTileEventArgs& args);
        static void RaiseChunkCreated(const ChunkCreatedEventArgs& args);

        // The cells of the line from one cell to another, both included, by
        // integer stepping over columns and rows; output is cleared first.
        static void Line(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to);

        // Shapes: each clears the output first; cells may repeat unless
        // stated.
        static void FilledCircle(const Ref<List<TileIndex>>& output, TileIndex center, int32_t radius);
        static void CircleOutline(const Ref<List<TileIndex>>& output, TileIndex center, int32_t radius);
        static void FilledSquare(const Ref<List<TileIndex>>& output, TileIndex center, int32_t size);
        static void SquareOutline(const Ref<List<TileIndex>>& output, TileIndex center, int32_t size);
        // The line with every nib offset added to each of its cells, each
        // cell once.
        static void LineWithNib(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to, const Ref<List<TileIndex>>& nib);
        // Swaps the cells when b's column is smaller than a's.
        static void OrderByColumn(TileIndex& a, TileIndex& b);
        static float EaseInCubic(float t, float start, float change, float duration);

        // Painting: every operation paints (or, without brush, erases) in
        // one bulk edit of the system, which ends also when a paint raises.
        static void Paint(const Ref<TileSystem>& system, const Ref<List<TileIndex>>& cells, const PaintingArgs& args);
        static void PaintPoint(const Ref<TileSystem>& system, TileIndex cell, const PaintingArgs& args);
        static void PaintLine(const Ref<TileSystem>& system, TileIndex from, TileIndex to, const PaintingArgs& args);
        static void PaintLineWithNib(const Ref<TileSystem>& system, TileIndex from, TileIndex to, const Ref<List<TileIndex>>& nib, const PaintingArgs& args);
        static void PaintLineWithCircleNib(const Ref<TileSystem>& system, TileIndex from, TileIndex to, int32_t radius, const PaintingArgs& args);
        static void PaintLineWithSquareNib(const Ref<TileSystem>& system, TileIndex from, TileIndex to, int32_t size, const PaintingArgs& args);
        static void PaintCircle(const Ref<TileSystem>& system, TileIndex center, int32_t radius, const PaintingArgs& args);
        static void PaintCircleOutline(const Ref<TileSystem>& system, TileIndex center, int32_t radius, const PaintingArgs& args);
        static void PaintSquare(const Ref<TileSystem>& system, TileIndex center, int32_t size, const PaintingArgs& args);
        static void PaintSquareOutline(const Ref<TileSystem>& system, TileIndex center, int32_t size, const PaintingArgs& args);
        static void PaintRectangle(const Ref<TileSystem>& system, TileIndex corner1, TileIndex corner2, bool filled, const PaintingArgs& args);
        // The connected region of the start tile's brush and rotation;
        // output (empty) receives the painted cells.
        static void FloodFill(const Ref<TileSystem>& system, TileIndex start, const PaintingArgs& args);
        static void FloodFill(const Ref<TileSystem>& system, TileIndex start, const PaintingArgs& args, const Ref<List<TileIndex>>& output);
        // Resolves each painted cell's variation; a change marks the tile
        // and its chunk dirty.
        static void ApplyVariations(const Ref<TileSystem>& system, const Ref<List<TileIndex>>& cells, const PaintingArgs& args);
        // Painted cells counted by a flood fill; 0 is unlimited, negative
        // values store 0.
        static int32_t get_FloodFillLimit() { return s_FloodFillLimit; }
        static void set_FloodFillLimit(int32_t value) { s_FloodFillLimit = value < 0 ? 0 : value; }

    private:
        static constexpr int32_t kDefaultFloodFillLimit = 300;
        static inline int32_t s_FloodFillLimit = kDefaultFloodFillLimit;
        // The shared scratch collections, made on first use.
        static Ref<List<TileIndex>> ScratchLine();
        static Ref<List<TileIndex>> ScratchCells();
        static Ref<List<TileIndex>> ScratchShape();
        static Ref<List<TileIndex>> ScratchPoint();
        static Ref<HashSet<TileIndex>> ScratchSet();
        static inline StaticRef<List<TileIndex>> s_Line;
        static inline StaticRef<List<TileIndex>> s_Cells;
        static inline StaticRef<List<TileIndex>> s_Shape;
        static inline StaticRef<List<TileIndex>> s_Point;
        static inline StaticRef<HashSet<TileIndex>> s_Set;
        // Appends the stepped line without clearing.
        static void AppendLine(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to);
        // The cells Paint keeps: inside, not skipped, thinned by fill rate.
        static Ref<List<TileIndex>> FilterCells(const Ref<TileSystem>& system, const Ref<List<TileIndex>>& cells, const PaintingArgs& args);

        static inline StaticRef<TilePaintedEventHandler> s_TilePainted;
        static inline StaticRef<WillEraseTileEventHandler> s_WillEraseTile;
        static inline StaticRef<ChunkCreatedEventHandler> s_ChunkCreated;
    };
}
