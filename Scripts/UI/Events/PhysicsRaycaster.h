#pragma once
// "TarvoUI.PhysicsRaycaster" and "TarvoUI.Physics2DRaycaster": the
// raycasters against 3D and 2D colliders seen from a camera (the camera of
// their own object, else the main camera). They ask the physics through
// PhysicsQueryBindings and add nothing when a camera or a binding is
// missing.
#include <cstdint>
#include "Scripts/Engine/Math/LayerMask.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/UI/Events/RaycasterBase.h"

namespace TarvoUI
{
    class PhysicsRaycaster : public RaycasterBase
    {
        TARVO_CLASS_NAMED(PhysicsRaycaster, RaycasterBase, "PhysicsRaycaster", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // The depth reported without a camera.
        static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

        Ref<TarvoEngine::Camera> get_eventCamera() override;
        // The event camera's depth, truncated.
        int32_t get_depth();
        // The event camera's culling mask and the event mask; every layer
        // without a camera.
        int32_t get_finalEventMask();
        TarvoEngine::LayerMask get_eventMask() const { return m_EventMask; }
        void set_eventMask(TarvoEngine::LayerMask value) { m_EventMask = value; }
        // The pointer's ray from the event camera, and the depth of the
        // camera's view volume along it (infinite for a ray along the
        // screen).
        void ComputeRayAndDistance(const Ref<PointerEventInfo>& eventInfo, TarvoEngine::Ray& ray, float& distance);
        // Every hit within that depth, nearest first.
        void Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList) override;

        Ref<TarvoEngine::Camera> m_EventCamera;
        TarvoEngine::LayerMask m_EventMask{ -1 };

    protected:
        // False, with nothing computed, without an event camera.
        bool RayFromEventCamera(const Ref<PointerEventInfo>& eventInfo, TarvoEngine::Ray& ray, float& distance);
        // Stamps the hit with this raycaster, the pointer's position and the
        // list's count, and appends it.
        void Append(RaycastResult& result, const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList);
    };

    class Physics2DRaycaster : public PhysicsRaycaster
    {
        TARVO_CLASS_NAMED(Physics2DRaycaster, PhysicsRaycaster, "Physics2DRaycaster", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // The 2D hits in the order the physics returns them, each with the
        // sorting layer and order of its object's sprite renderer.
        void Raycast(const Ref<PointerEventInfo>& eventInfo, const Ref<List<RaycastResult>>& resultAppendList) override;
    };
}
