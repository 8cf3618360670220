/*
 * Carries one cell and its brush into brush code: Set writes all four fields together, and the
 * getters pass them on through ITileContext, so a reader of the interface needs nothing from the
 * concrete class. The object can be refilled, so whoever keeps a reference to it sees the new cell
 * after the next Set.
 */
#pragma once
// The cell a brush operation works on: the tile system, the row, the column
// and the brush painting it. Brush kinds read it through ITileContext.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TileMapKit
{
    class TileSystem;
    class Brush;

    class ITileContext
    {
        TARVO_INTERFACE_NAMED(ITileContext, "ITileContext", "TileMapKit", KitTexts::kGameImage)
    public:
        virtual Ref<TileSystem> get_TileSystem() = 0;
        virtual int32_t get_Row() = 0;
        virtual int32_t get_Column() = 0;
        virtual Ref<Brush> get_Brush() = 0;
    };

    class TileContext : public ScriptObject, public ITileContext
    {
        TARVO_CLASS_NAMED(TileContext, ScriptObject, "TileContext", "TileMapKit", KitTexts::kGameImage, ITileContext)
    public:
        Ref<TileSystem> get_TileSystem() override { return tileSystem; }
        int32_t get_Row() override { return row; }
        int32_t get_Column() override { return column; }
        Ref<Brush> get_Brush() override { return brush; }
        // Returned by value from the present row and column, so an index taken earlier does not
        // follow a later Set.
        TileIndex get_TileIndex() const { return TileIndex(row, column); }

        void Set(const Ref<Brush>& inBrush, const Ref<TileSystem>& system, int32_t inRow, int32_t inColumn)
        {
            brush = inBrush;
            tileSystem = system;
            row = inRow;
            column = inColumn;
        }

        Ref<TileSystem> tileSystem;
        int32_t row = 0;
        int32_t column = 0;
        Ref<Brush> brush;
    };
}
