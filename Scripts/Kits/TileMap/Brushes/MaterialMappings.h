#pragma once
// "TileMapKit.MaterialMappings": brushes that remap the materials of their
// tile objects give source and target materials, pair by pair.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class MaterialMappings
    {
        TARVO_INTERFACE_NAMED(MaterialMappings, "MaterialMappings", "TileMapKit", KitTexts::kGameImage)
    public:
        virtual Ref<Array<Ref<TarvoEngine::Material>>> get_SourceMaterials() = 0;
        virtual Ref<Array<Ref<TarvoEngine::Material>>> get_TargetMaterials() = 0;
    };
}
