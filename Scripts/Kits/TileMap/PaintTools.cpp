/*
 * Passes tile and chunk events on to their subscribers and steps along the straight line of cells
 * between two ends. Each raise loads its handler chain once into a local, so a subscriber removed
 * meanwhile cannot make it null between the test and the call.
 */
#include "Scripts/Kits/TileMap/PaintTools.h"
#include <cstdlib>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Scripts/Kits/TileMap/Brushes/TileContext.h"
#include "Scripts/Kits/TileMap/Chunk.h"

namespace TileMapKit
{
    Ref<TarvoEngine::GameObject> ChunkCreatedEventArgs::get_GameObject() const { return chunk->get_gameObject(); }

    void PaintTools::RaiseTilePainted(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        // The event arguments are built only when somebody listens.
        if (Ref<TilePaintedEventHandler> handlers = s_TilePainted.Get())
            handlers->Invoke(TilePaintedEventArgs(context->get_TileSystem(), TileIndex(context->get_Row(), context->get_Column()), tile));
    }

    void PaintTools::RaiseWillEraseTile(const WillEraseTileEventArgs& args)
    {
        if (Ref<WillEraseTileEventHandler> handlers = s_WillEraseTile.Get())
            handlers->Invoke(args);
    }

    void PaintTools::RaiseChunkCreated(const ChunkCreatedEventArgs& args)
    {
        if (Ref<ChunkCreatedEventHandler> handlers = s_ChunkCreated.Get())
            handlers->Invoke(args);
    }

    void PaintTools::Line(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to)
    {
        if (output.IsNull())
            RaiseArgumentNullException("output");
        output->Clear();
        const int32_t dx = std::abs(to.column - from.column);
        const int32_t dy = std::abs(to.row - from.row);
        const int32_t columnStep = from.column < to.column ? 1 : -1;
        const int32_t rowStep = from.row < to.row ? 1 : -1;
        int32_t error = dx - dy;
        TileIndex cell = from;
        for (;;)
        {
            output->Add(cell);
            // Tested after adding, so equal ends give one cell.
            if (cell == to)
                return;
            // Both tests use the value from before either step, so one pass can move along both
            // axes. From (0,0) to row 1, column 2, error starts at 1 and the cells are (0,0),
            // (0,1) and (1,2).
            const int32_t doubled = 2 * error;
            if (doubled > -dy)
            {
                error -= dy;
                cell.column += columnStep;
            }
            if (doubled < dx)
            {
                error += dx;
                cell.row += rowStep;
            }
        }
    }
}
