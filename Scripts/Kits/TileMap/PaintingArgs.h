#pragma once
// "TileMapKit.PaintingArgs": the options of one painting operation of
// PaintTools. A null brush erases.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class Brush;

    struct PaintingArgs
    {
        TARVO_STRUCT_NAMED(PaintingArgs, "PaintingArgs", "TileMapKit", KitTexts::kGameImage)
        Ref<Brush> brush;
        // 255 picks by weight.
        int32_t variation = 0;
        // Added to variation and wrapped into the variation count.
        int32_t variationShift = 0;
        int32_t rotation = 0;
        int32_t fillRatePercentage = 100;
        bool randomizeRotation = false;
        // Cells holding a painted tile are left alone.
        bool paintAroundExistingTiles = false;

        static PaintingArgs get_Default() { return PaintingArgs(); }
        static PaintingArgs GetDefaults(const Ref<Brush>& withBrush);
        int32_t ResolveVariation(int32_t orientationMask) const;
    };
}
