#pragma once
// "TileMapKit.CustomTilePreview": a component of a tile prefab that draws
// the prefab's brush preview itself; answering false leaves the preview to
// the brush.
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Kits/TileMap/Brushes/TileContext.h"
#include "Scripts/Kits/TileMap/TileData.h"

namespace TileMapKit
{
    class CustomTilePreview
    {
        TARVO_INTERFACE_NAMED(CustomTilePreview, "CustomTilePreview", "TileMapKit", KitTexts::kGameImage)
    public:
        virtual bool DrawTilePreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Material>& previewMaterial,
            TarvoEngine::Matrix4x4 matrix) = 0;
    };
}
