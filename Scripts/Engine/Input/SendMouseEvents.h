#pragma once
// "TarvoEngine.SendMouseEvents": turns the pointer and mouse button 0 into
// the OnMouse messages of the game objects under the pointer. Three hit
// slots, each with its own state: GUI elements through a camera's GUI
// layer, 3D physics and 2D physics. Cameras are tested in camera-list
// order, so a later camera overrides what earlier ones found.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/EngineObject.h"

class String;
class ScriptRegistration;

namespace TarvoEngine
{
    class SendMouseEvents : public ScriptObject
    {
        TARVO_CLASS_NAMED(SendMouseEvents, ScriptObject, "SendMouseEvents", "TarvoEngine", kEngineImage)
    public:
        // What one slot hit: empty when both are null.
        struct HitInfo
        {
            TARVO_STRUCT_NAMED(HitInfo, "HitInfo", "", kEngineImage)
            Ref<GameObject> target;
            Ref<Camera> camera;

            // To every script method of that name on the target's
            // components; a missing receiver is no error.
            void SendMessage(const Ref<String>& name) const;
            // Both alive by the engine-object rule.
            static bool op_Implicit(HitInfo hit);
            static bool Compare(HitInfo lhs, HitInfo rhs);
        };

        static void StaticCtor();
        // The immediate-mode GUI used the mouse: no hits for the next call.
        static void SetMouseMoved();
        // Once per frame from the player loop.
        static void DoSendMouseEvents(int32_t skipRTCameras);
        static void SendEvents(int32_t slot, HitInfo hit);

    private:
        static void FindHits(Vector3 mousePosition, int32_t skipRTCameras);

        static inline bool s_MouseUsed = false;
        static inline StaticRef<Array<HitInfo>> s_LastHit;
        static inline StaticRef<Array<HitInfo>> s_MouseDownHit;
        static inline StaticRef<Array<HitInfo>> s_CurrentHit;
        static inline StaticRef<Array<Ref<Camera>>> s_Cameras;
    };
}

void RegisterSendMouseEventsScriptClasses(ScriptRegistration& r);
