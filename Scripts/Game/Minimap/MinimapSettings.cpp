/*
 * Keeps the palette non-empty through its getter and setter, so that PaletteColor can index it
 * without testing for null or zero length.
 */
#include "Scripts/Game/Minimap/MinimapSettings.h"

#include <algorithm>

namespace TarvoGame
{
    using namespace TarvoEngine;

    Ref<Array<Color>> MinimapSettings::get_Palette()
    {
        if (!palette || palette->GetLength() == 0)
            set_Palette(Ref<Array<Color>>());
        return palette;
    }

    void MinimapSettings::set_Palette(const Ref<Array<Color>>& value)
    {
        if (value && value->GetLength() > 0)
        {
            palette = value;
            return;
        }
        palette = Array<Color>::New(1);
        (*palette)[0] = Color(0.5f, 0.5f, 0.5f, 1.0f);
    }

    Color MinimapSettings::PaletteColor(int32_t highestFlag)
    {
        Ref<Array<Color>> colours = get_Palette();
        // With three entries, flag 8 gives min(2, 8) = 2, the last colour.
        return (*colours)[std::min(colours->GetLength() - 1, highestFlag)];
    }
}
