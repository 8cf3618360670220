#pragma once
// "TarvoGame.TouchControlHub": ties the on-screen controls together. It
// lives on the orthographic camera that draws them; in the input kit's
// update it reads the engine's touches into pooled points and tells every
// control of fingers going down, moving and going up, then has each write
// its value into the touch device; in the kit's commit it has them commit.
// It owns the conversions between screen pixels, percent of the view and
// world units. One hub at a time.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Controls/ControlEnums.h"
#include "Scripts/Game/Controls/TouchPoint.h"
#include "Scripts/Game/Controls/TouchScreenDevice.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Input/InputKitSingleton.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class ScreenControl;

    class TouchControlHub : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TouchControlHub, TarvoEngine::MonoBehaviour, "TouchControlHub", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnEnable();
        void OnDisable();
        void Update();

        // The kit's set-up, update-devices and commit-devices handlers.
        void Prepare();
        void OnKitUpdate(uint64_t tick, float dt);
        void OnKitCommit(uint64_t tick, float dt);
        void SetControlsEnabled(bool enabled);
        void MeasureScreen(TarvoEngine::Vector2 size);
        // The camera's pixel size when it is usable, else the screen's.
        TarvoEngine::Vector2 CurrentScreenSize();
        bool CameraUsable();
        void BuildDevice();
        void BuildTouchPoints();
        void ReadTouches(uint64_t tick, float dt);
        void DispatchPointEvents();
        void WriteControlStates(uint64_t tick, float dt);
        void CommitControls(uint64_t tick, float dt);
        TarvoEngine::Vector3 ScreenToWorldPoint(float x, float y);
        TarvoEngine::Vector3 ViewToWorldPoint(float x, float y);
        TarvoEngine::Vector3 ScreenToViewPoint(float x, float y);
        Ref<IEnumerator> MeasureAtEndOfFrame();

        // Static accessors: each reads the one hub (a missing hub is a
        // null reference).
        static bool get_Exists();
        static Ref<TouchControlHub> get_Instance();
        static Ref<TarvoEngine::Camera> get_TouchCamera();
        static Ref<TouchScreenDevice> get_Device();
        static TarvoEngine::Vector3 get_WorldPerPercentVector();
        static float get_WorldPerPercent();
        static float get_HalfWorldPerPercent();
        static float get_WorldPerPixel();
        static float get_HalfWorldPerPixel();
        static TarvoEngine::Vector2 get_ScreenSize();
        static TarvoEngine::Vector2 get_HalfScreenSize();
        static GizmoMode get_GizmoMode();
        static bool get_ControlsEnabled();
        static void set_ControlsEnabled(bool enabled);
        static Ref<List<Ref<TouchPoint>>> get_ActivePoints();
        static int32_t get_TouchCount();
        static Ref<TouchPoint> GetTouch(int32_t index);
        static Ref<TouchPoint> FindPoint(int32_t fingerId);
        static TarvoEngine::Vector3 ScreenToWorld(float x, float y);
        static TarvoEngine::Vector3 ViewToWorld(float x, float y);
        static TarvoEngine::Vector3 ScreenToView(float x, float y);
        static float UnitsToWorld(LayoutUnits units, float value);
        static TarvoEngine::Rect UnitsToWorld(TarvoEngine::Rect rect, LayoutUnits units);
        // The one-shot set-up event: each handler runs once, at the next
        // set-up or hub frame.
        static void AddSetupDone(const Ref<ScreenControl>& control);
        static void RemoveSetupDone(const Ref<ScreenControl>& control);
        // The kit's events, reached through the invocation.
        static void Internal_Setup();
        static void Internal_Update(uint64_t tick, float dt);
        static void Internal_Commit(uint64_t tick, float dt);

        Ref<TarvoEngine::Camera> touchCamera;
        GizmoMode gizmoMode = GizmoMode::Always;
        bool activateOnTouch = false;
        bool controlsEnabled = true;
        // Kept in scenes; it has no effect.
        int32_t controlsLayer = 5;
        Ref<String> deviceName;
        Ref<String> missingCameraError;
        Ref<String> secondHubWarning;

        Ref<TouchScreenDevice> device;
        TarvoEngine::Vector3 worldPerPercentVector;
        TarvoEngine::Vector2 screenSize;
        TarvoEngine::Vector2 halfScreenSize;
        float worldPerPercent = 0;
        float halfWorldPerPercent = 0;
        float worldPerPixel = 0;
        float halfWorldPerPixel = 0;
        Ref<Array<Ref<ScreenControl>>> controls;
        Ref<TouchPointPool> pool;
        Ref<List<Ref<TouchPoint>>> activePoints;
        bool ready = false;
        Ref<TouchPoint> mousePoint;
        bool subscribed = false;

        using Singleton = InputKit::InputKitSingleton<TouchControlHub>;
        static inline StaticRef<List<Ref<ScreenControl>>> s_SetupDone;

    private:
        static void RaiseSetupDone();
        // Calls visit on every enabled control whose object is active.
        template<class Visit>
        void ForEachLiveControl(Visit visit);
    };
}
