/*
 * Turns the tile system on its own object into the picture shown by MinimapView::Instance. Start
 * calls Build if buildOnStart is set; Build draws through a short-lived MinimapTexture and passes
 * the sprite and the area's world corners to SetMap.
 */
#include "Scripts/Game/Minimap/MinimapSource.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Game/Minimap/MinimapTexture.h"
#include "Scripts/Game/Minimap/MinimapView.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void MinimapSource::Start()
    {
        if (buildOnStart)
            Build();
    }

    void MinimapSource::Build()
    {
        Ref<MinimapView> view = MinimapView::Instance;
        if (!view)
        {
            Debug::LogWarning(String::NewFromUTF8(GameTexts::kMinimapNoViewLog));
            return;
        }
        Ref<TileMapKit::TileSystem> tiles = GetComponent<TileMapKit::TileSystem>();
        TileMapKit::TileIndex lowest, highest;
        // Tested here because Generate raises on a map without tiles, while this path only warns.
        if (tiles && !tiles->GetPaintedBounds(lowest, highest))
        {
            Debug::LogWarning(String::NewFromUTF8(GameTexts::kMinimapNoTilesLog));
            return;
        }
        Ref<MinimapTexture> picture = New<MinimapTexture>(tiles);
        picture->set_Settings(view->get_TextureSettings());
        picture->Generate();
        const Vector2 corner0 = picture->get_WorldMin(), corner1 = picture->get_WorldMax();
        // The true hands the sprite and its texture to the view, whose ClearMap later destroys
        // both.
        view->SetMap(picture->get_Sprite(), true, corner0.x, corner0.y, corner1.x, corner1.y);
    }

    // 5.4 rounds to 5 and then goes up to 8.
    float MinimapSource::NextPowerOfTwo(float value) { return static_cast<float>(Mathf::NextPowerOfTwo(Mathf::RoundToInt(value))); }

    Vector2 MinimapSource::NextPowerOfTwo(Vector2 value) { return Vector2(NextPowerOfTwo(value.x), NextPowerOfTwo(value.y)); }
}
