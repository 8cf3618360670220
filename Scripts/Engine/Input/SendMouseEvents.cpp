/*
 * Works out once per call what lies under the pointer and turns the change since the previous call
 * into messages. DoSendMouseEvents refreshes the camera list and empties the current hits,
 * FindHits fills them unless the GUI took the mouse, and SendEvents then compares each slot with
 * two remembered hits: the one from the last call and the one where the button went down. These
 * live in static arrays made by StaticCtor, so the public entry points ensure class initialization
 * before they touch them.
 */
#include "Scripts/Engine/Input/SendMouseEvents.h"

#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine
{
    namespace
    {
        // The values index the three hit arrays, and kSlotCount is their length, so a new slot
        // needs a number below it.
        enum : int32_t
        {
            kGUISlot = 0,
            k3DSlot = 1,
            k2DSlot = 2,
            kSlotCount = 3
        };

        typedef SendMouseEvents::HitInfo HitInfo;

        void Send(const HitInfo& hit, const char* message) { hit.SendMessage(String::NewFromUTF8(message)); }

        // A camera that clears its background hides what earlier cameras
        // found behind it.
        bool ClearsBackground(CameraClearFlags flags) { return flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor; }

        // The ray's hit in the slot; without one a background-clearing camera
        // empties the slot and any other keeps it.
        void RecordRaycast(HitInfo& slot, const Ref<GameObject>& hit, const Ref<Camera>& camera)
        {
            if (hit != nullptr)
                slot = HitInfo{ hit, camera };
            else if (ClearsBackground(camera->get_clearFlags()))
                slot = HitInfo();
        }
    }

    void SendMouseEvents::HitInfo::SendMessage(const Ref<String>& name) const
    {
        // Reads target without a check, so callers test the hit with op_Implicit first.
        target->SendMessage(name, Ref<ScriptObject>(), SendMessageOptions::DontRequireReceiver);
    }

    bool SendMouseEvents::HitInfo::op_Implicit(HitInfo hit) { return Object::op_Implicit(hit.target) && Object::op_Implicit(hit.camera); }

    bool SendMouseEvents::HitInfo::Compare(HitInfo lhs, HitInfo rhs)
    {
        return Object::op_Equality(lhs.target, rhs.target) && Object::op_Equality(lhs.camera, rhs.camera);
    }

    // The hit arrays start with empty entries, so the first call has nothing to exit or release.
    // The camera array stays null until DoSendMouseEvents knows how many cameras there are.
    void SendMouseEvents::StaticCtor()
    {
        s_MouseUsed = false;
        s_LastHit = Array<HitInfo>::New(kSlotCount);
        s_MouseDownHit = Array<HitInfo>::New(kSlotCount);
        s_CurrentHit = Array<HitInfo>::New(kSlotCount);
        s_Cameras = nullptr;
    }

    void SendMouseEvents::SetMouseMoved()
    {
        // Has to come before the assignment: StaticCtor sets the flag to false and would wipe out
        // a value stored earlier.
        EnsureClassInitialized<SendMouseEvents>();
        s_MouseUsed = true;
    }

    void SendMouseEvents::DoSendMouseEvents(int32_t skipRTCameras)
    {
        EnsureClassInitialized<SendMouseEvents>();
        const Vector3 mousePosition = Input::get_mousePosition();
        const int32_t cameraCount = Camera::get_allCamerasCount();
        // The array is reused while the camera count stays the same, which avoids an allocation on
        // each call; its length must equal the count for FindHits to loop over it.
        if (s_Cameras.Get().IsNull() || s_Cameras->GetLength() != cameraCount)
            s_Cameras = Array<Ref<Camera>>::New(cameraCount);
        Camera::GetAllCameras(s_Cameras.Get());
        Array<HitInfo>& current = *s_CurrentHit.Get();
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            current[slot] = HitInfo();
        // When the GUI used the mouse the slots stay empty but SendEvents still runs. Objects
        // hovered before get OnMouseExit, and a pressed one still gets OnMouseUp on release,
        // though no OnMouseUpAsButton.
        if (!s_MouseUsed)
            FindHits(mousePosition, skipRTCameras);
        for (int32_t slot = 0; slot < kSlotCount; ++slot)
            SendEvents(slot, current[slot]);
        // The flag covers one call, so the GUI must set it again before the next one.
        s_MouseUsed = false;
    }

    void SendMouseEvents::FindHits(Vector3 p, int32_t skipRTCameras)
    {
        Array<HitInfo>& current = *s_CurrentHit.Get();
        const Ref<Array<Ref<Camera>>> cameras = s_Cameras.Get();
        for (int32_t i = 0; i < cameras->GetLength(); ++i)
        {
            const Ref<Camera> camera = cameras->Get(i);
            if (!Object::op_Implicit(camera))
                continue;
            // A nonzero argument leaves out cameras that render into a texture.
            if (skipRTCameras != 0 && Object::op_Implicit(camera->get_targetTexture()))
                continue;
            // The far edges are outside; a NaN comparison is too.
            const Rect r = camera->get_pixelRect();
            if (!(r.m_XMin <= p.x && p.x < r.m_XMin + r.m_Width && r.m_YMin <= p.y && p.y < r.m_YMin + r.m_Height))
                continue;

            const Ref<GUILayer> layer = camera->GetComponent<GUILayer>();
            if (Object::op_Implicit(layer))
            {
                const Ref<GUIElement> element = layer->HitTest(p);
                // Unlike the raycast slots, a miss here empties the slot whatever the camera's
                // clear flags are. A camera without a GUI layer leaves the slot as it was.
                current[kGUISlot] = Object::op_Implicit(element) ? HitInfo{ element->get_gameObject(), camera } : HitInfo();
            }
            // Comes after the GUI test, so an event mask of 0 turns off the raycasts but not GUI
            // hits.
            if (camera->get_eventMask() == 0)
                continue;

            const Ray ray = camera->ScreenPointToRay(p);
            const float dz = ray.get_direction().z;
            // The clip range is measured along z, so a slanted ray must be longer to cross it: a
            // range of 100 with dz 0.5 gives 200. The absolute value allows for a ray toward
            // negative z, and a dz near zero gets an infinite length instead of a division by
            // zero.
            const float distance = Mathf::Approximately(0.0f, dz) ? std::numeric_limits<float>::infinity()
                                                                 : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / dz);
            // A layer must be both drawn by the camera and enabled for its events: masks 0110 and
            // 0011 leave 0010.
            const int32_t mask = camera->get_cullingMask() & camera->get_eventMask();
            RecordRaycast(current[k3DSlot], Camera::RaycastTry(camera, ray, distance, mask), camera);
            RecordRaycast(current[k2DSlot], Camera::RaycastTry2D(camera, ray, distance, mask), camera);
        }
    }

    // Handles the button first and hovering second, so on a press over a new object OnMouseDown
    // arrives before OnMouseEnter.
    void SendMouseEvents::SendEvents(int32_t slot, HitInfo hit)
    {
        EnsureClassInitialized<SendMouseEvents>();
        Array<HitInfo>& lastHit = *s_LastHit.Get();
        Array<HitInfo>& mouseDownHit = *s_MouseDownHit.Get();
        const bool down = Input::GetMouseButtonDown(0);
        const bool held = Input::GetMouseButton(0);
        // The press is remembered per slot until release. Drag and release messages go to that
        // object even when the pointer has moved elsewhere.
        if (down)
        {
            if (HitInfo::op_Implicit(hit))
            {
                mouseDownHit[slot] = hit;
                Send(mouseDownHit[slot], "OnMouseDown");
            }
        }
        else if (!held)
        {
            if (HitInfo::op_Implicit(mouseDownHit[slot]))
            {
                // A click counts as a button press when the release is over the same target
                // through the same camera; this message precedes OnMouseUp.
                if (HitInfo::Compare(hit, mouseDownHit[slot]))
                    Send(mouseDownHit[slot], "OnMouseUpAsButton");
                Send(mouseDownHit[slot], "OnMouseUp");
                mouseDownHit[slot] = HitInfo();
            }
        }
        else if (HitInfo::op_Implicit(mouseDownHit[slot]))
        {
            Send(mouseDownHit[slot], "OnMouseDrag");
        }

        // The same hit as last time gives OnMouseOver alone. Moving from one object to another
        // gives OnMouseExit on the old, then OnMouseEnter and OnMouseOver on the new; two empty
        // hits send nothing.
        if (HitInfo::Compare(hit, lastHit[slot]))
        {
            if (HitInfo::op_Implicit(hit))
                Send(hit, "OnMouseOver");
        }
        else
        {
            if (HitInfo::op_Implicit(lastHit[slot]))
                Send(lastHit[slot], "OnMouseExit");
            if (HitInfo::op_Implicit(hit))
            {
                Send(hit, "OnMouseEnter");
                Send(hit, "OnMouseOver");
            }
        }
        lastHit[slot] = hit;
    }
}

void RegisterSendMouseEventsScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<SendMouseEvents>("TarvoEngine", "SendMouseEvents")
        .TARVO_METHOD(SendMouseEvents, SetMouseMoved)
        .TARVO_METHOD(SendMouseEvents, DoSendMouseEvents)
        .TARVO_METHOD(SendMouseEvents, SendEvents);
    // The nested struct is registered with an empty namespace and tied to its outer class through
    // DeclaredIn.
    r.Class<SendMouseEvents::HitInfo>("", "HitInfo")
        .DeclaredIn<SendMouseEvents>()
        .Field("target", &SendMouseEvents::HitInfo::target, kFieldPublic)
        .Field("camera", &SendMouseEvents::HitInfo::camera, kFieldPublic)
        .Method<&SendMouseEvents::HitInfo::SendMessage>("SendMessage")
        .Method<&SendMouseEvents::HitInfo::op_Implicit>("op_Implicit")
        .Method<&SendMouseEvents::HitInfo::Compare>("Compare");
}
