#pragma once
// "TarvoUI.IMaterialAdjuster": a component that replaces the material its
// object's graphic renders with (the graphic chains every adjuster of its
// object in component order).
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoEngine
{
    class Material;
}

namespace TarvoUI
{
    class IMaterialAdjuster
    {
        TARVO_INTERFACE_NAMED(IMaterialAdjuster, "IMaterialAdjuster", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual Ref<TarvoEngine::Material> AdjustMaterial(const Ref<TarvoEngine::Material>& baseMaterial) = 0;
    };
}
