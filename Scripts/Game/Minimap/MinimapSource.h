#pragma once
// "TarvoGame.MinimapSource": on the tile system's object, builds the
// minimap picture when the level starts and hands it to the view.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class MinimapSource : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MinimapSource, TarvoEngine::MonoBehaviour, "MinimapSource", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        // Without a view, or on a tile system without any tile: one
        // warning and no picture.
        void Build();

        bool get_BuildOnStart() const { return buildOnStart; }
        void set_BuildOnStart(bool value) { buildOnStart = value; }

        // Rounded to the nearest whole number (halves to even), then up to
        // a power of two unless it is one; the vector form per component.
        static float NextPowerOfTwo(float value);
        static TarvoEngine::Vector2 NextPowerOfTwo(TarvoEngine::Vector2 value);

        bool buildOnStart = true;
    };
}
