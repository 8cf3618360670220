#pragma once
// "TarvoGame.MinimapSettings": the colours, palette, border and scale the
// minimap picture is drawn with. The palette is never empty: setting none
// (or an empty one) installs a fresh one-entry grey palette.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class MinimapSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(MinimapSettings, ScriptObject, "MinimapSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() { set_Palette(Ref<Array<TarvoEngine::Color>>()); }

        TarvoEngine::Color get_BackgroundColor() const { return backgroundColor; }
        void set_BackgroundColor(TarvoEngine::Color value) { backgroundColor = value; }
        TarvoEngine::Color get_SolidColor() const { return solidColor; }
        void set_SolidColor(TarvoEngine::Color value) { solidColor = value; }
        // A palette loaded empty reads as the default one.
        Ref<Array<TarvoEngine::Color>> get_Palette();
        void set_Palette(const Ref<Array<TarvoEngine::Color>>& value);
        float get_PixelsPerUnit() const { return pixelsPerUnit; }
        void set_PixelsPerUnit(float value) { pixelsPerUnit = value; }
        int32_t get_Border() const { return border; }
        void set_Border(int32_t value) { border = value; }

        // The colour of a tile that is not drawn as a wall: entry
        // min(length - 1, h), h the highest of user flags 1-8 set (0: none).
        TarvoEngine::Color PaletteColor(int32_t highestFlag);

        // Serialized fields, in order.
        TarvoEngine::Color backgroundColor{ 0, 0, 0, 1 };
        TarvoEngine::Color solidColor{ 1, 1, 1, 1 };
        Ref<Array<TarvoEngine::Color>> palette;
        float pixelsPerUnit = 20.0f;
        int32_t border = 10;
    };
}
