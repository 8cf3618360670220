#pragma once
// "TarvoUI.RaycastResult": one hit of a raycaster, a value record stored by
// value in the raycast lists.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/UI/Events/RaycasterBase.h"

namespace TarvoUI
{
    struct RaycastResult
    {
        TARVO_STRUCT_NAMED(RaycastResult, "RaycastResult", UITexts::kUINamespace, UITexts::kUIImage)

        Ref<TarvoEngine::GameObject> m_GameObject;
        Ref<RaycasterBase> module;
        float distance = 0;
        // The list's count when this hit was appended: the last ordering key.
        float index = 0;
        int32_t depth = 0;
        // The sorting layer's identifier, not its order value.
        int32_t sortingLayer = 0;
        int32_t sortingOrder = 0;
        TarvoEngine::Vector3 worldPosition;
        TarvoEngine::Vector3 worldNormal;
        TarvoEngine::Vector2 screenPosition;

        Ref<TarvoEngine::GameObject> get_gameObject() const { return m_GameObject; }
        void set_gameObject(const Ref<TarvoEngine::GameObject>& value) { m_GameObject = value; }
        bool get_isValid() const { return module != nullptr && m_GameObject != nullptr; }
        // Unlike a default record, a cleared one has the up normal.
        void Clear();
        // Empty when the hit is not valid.
        Ref<String> ToString() const;
    };
}
