/*
 * Supplies the starting options for painting with a brush and turns the variation they ask for
 * into a concrete index for one orientation mask.
 */
#include "Scripts/Kits/TileMap/PaintingArgs.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"

namespace TileMapKit
{
    PaintingArgs PaintingArgs::GetDefaults(const Ref<Brush>& withBrush)
    {
        PaintingArgs args;
        args.brush = withBrush;
        return args;
    }

    int32_t PaintingArgs::ResolveVariation(int32_t orientationMask) const
    {
        if (brush.IsNull())
            return 0;
        if (variation == Brush::kChooseVariation)
            return brush->PickRandomVariation(orientationMask);
        if (variationShift == 0)
            return variation;
        const int32_t count = brush->CountVariations(orientationMask);
        const int32_t sum = variation + variationShift;
        // With no variations there is nothing to wrap into, and the remainder below would divide
        // by zero.
        if (count == 0)
            return sum;
        const int32_t wrapped = sum % count;
        // A C++ remainder keeps the dividend's sign: variation 0 with shift -1 and 3 variations
        // gives -1, which becomes 2.
        return wrapped < 0 ? wrapped + count : wrapped;
    }
}
