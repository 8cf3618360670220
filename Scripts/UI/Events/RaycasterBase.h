#pragma once
// "TarvoUI.RaycasterBase": the abstract component every raycaster derives
// from. While enabled it is listed in RaycasterRegistry, which the event
// system's raycast pass walks.
#include <cstdint>
#include <limits>
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/UI/Events/UIComponent.h"

namespace TarvoUI
{
    class PointerEventInfo;
    struct RaycastResult;

    class RaycasterBase : public UIComponent
    {
        TARVO_CLASS_NAMED(RaycasterBase, UIComponent, "RaycasterBase", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // Appends this raycaster's hits, each stamped with the list's count
        // at the moment it is appended.
        virtual void Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList) = 0;
        virtual Ref<TarvoEngine::Camera> get_eventCamera() = 0;
        virtual int32_t get_priority() { return 0; }
        virtual int32_t get_sortOrderPriority() { return std::numeric_limits<int32_t>::min(); }
        virtual int32_t get_renderOrderPriority() { return std::numeric_limits<int32_t>::min(); }

        void OnEnable() override;
        void OnDisable() override;
        Ref<String> ToString();
    };

    // The enabled raycasters, in the order they were enabled.
    class RaycasterRegistry : public ScriptObject
    {
        TARVO_CLASS_NAMED(RaycasterRegistry, ScriptObject, "RaycasterRegistry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        static void Add(const Ref<RaycasterBase>& raycaster);
        static void Remove(const Ref<RaycasterBase>& raycaster);
        // The list itself: callers do not change it while walking it.
        static Ref<List<Ref<RaycasterBase>>> GetRaycasters();
    };
}
