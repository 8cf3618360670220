#pragma once
// "TarvoUI.IRaycastLocationFilter": a component that can refuse a pointer
// position for the graphics at and below its object (canvas groups answer
// through their own blocking switch).
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoEngine
{
    class Camera;
}

namespace TarvoUI
{
    class IRaycastLocationFilter
    {
        TARVO_INTERFACE_NAMED(IRaycastLocationFilter, "IRaycastLocationFilter", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual bool IsRaycastLocationValid(TarvoEngine::Vector2 screenPoint, const Ref<TarvoEngine::Camera>& eventCamera) = 0;
    };
}
