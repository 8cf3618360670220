/*
 * Connects the touch screen to the input kit: it measures the screen through a camera, tracks a
 * point per finger and passes the points to the screen controls under its object. Setup builds the
 * device and the pool; after that each kit update reads the touches, dispatches them as down, move
 * and up, and lets the controls write their values, with the commit as a separate call. The static
 * functions reach the one claimed hub and raise when there is none, while the Internal_ entry
 * points do nothing then.
 */
#include "Scripts/Game/Controls/TouchControlHub.h"

#include <cmath>
#include "Platform/InputKit/InputKitManager.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Controls/ScreenControl.h"
#include "Scripts/Kits/Input/KitHandlerInvocation.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr int32_t kPoolCapacity = 16;
        constexpr int32_t kActiveCapacity = 32;
        constexpr float kHubTiny = 1e-7f;

        // The target is named by a string and an argument count, so renaming an Internal_ method
        // or changing its parameters has to be matched in the three callers below.
        void Invoke(const char* method, int32_t count, void** args) { InputKit::InvokeKitHandler(TouchControlHub::StaticClass(), method, count, args); }

        void OnSetup(void*) { Invoke("Internal_Setup", 0, nullptr); }

        void OnUpdateDevices(uint64_t tick, float dt, void*)
        {
            // Each entry is the address of an argument, in the order of the method's parameters.
            // The addresses are those of this call's own copies and hold only until it returns.
            void* args[] = { &tick, &dt };
            Invoke("Internal_Update", 2, args);
        }

        void OnCommitDevices(uint64_t tick, float dt, void*)
        {
            void* args[] = { &tick, &dt };
            Invoke("Internal_Commit", 2, args);
        }

        bool Zero(float value) { return std::fabs(value) <= kHubTiny; }
    }

    // The camera is checked before the singleton is claimed, so a hub without one does not take
    // the place of a working hub. Either refusal destroys this component and leaves the handlers
    // unregistered.
    void TouchControlHub::OnEnable()
    {
        if (!GetComponent<TE::Camera>())
        {
            TE::Debug::LogError(missingCameraError);
            TE::Object::DestroyImmediate(RefTo(this));
            return;
        }
        if (!Singleton::Claim(this))
        {
            TE::Debug::LogWarning(secondHubWarning);
            TE::Object::DestroyImmediate(RefTo(this));
            return;
        }
        // Inactive children are included, so that they are laid out and can be switched on later.
        // The array is a snapshot, which is why ForEachLiveControl tests each entry again at every
        // call.
        controls = get_gameObject()->GetComponentsInChildren<ScreenControl>(true);
        if (TE::Application::get_isPlaying())
        {
            InputKitManager::AddSetupHandler(&OnSetup, nullptr);
            InputKitManager::AddUpdateDevicesHandler(&OnUpdateDevices, nullptr);
            InputKitManager::AddCommitDevicesHandler(&OnCommitDevices, nullptr);
            // Remembered so that OnDisable removes the handlers only if they were added, which
            // does not happen outside play mode.
            subscribed = true;
        }
    }

    void TouchControlHub::OnDisable()
    {
        // A hub that failed its claim stops here: the waiting list and the singleton belong to the
        // hub that holds it, and clearing them would break that one.
        if (!Singleton::IsHeldBy(this))
            return;
        if (subscribed)
        {
            InputKitManager::RemoveSetupHandler(&OnSetup, nullptr);
            InputKitManager::RemoveUpdateDevicesHandler(&OnUpdateDevices, nullptr);
            InputKitManager::RemoveCommitDevicesHandler(&OnCommitDevices, nullptr);
            subscribed = false;
        }
        // A dead device left attached would stay the active one until another
        // is used: the kit lets go of it and its controls.
        if (device)
            device->Detach();
        device = Ref<TouchScreenDevice>();
        mousePoint = Ref<TouchPoint>();
        controls = Ref<Array<Ref<ScreenControl>>>();
        // Without a pool Internal_Update and Internal_Commit do nothing until the next Prepare.
        pool = Ref<TouchPointPool>();
        activePoints = Ref<List<Ref<TouchPoint>>>();
        s_SetupDone = Ref<List<Ref<ScreenControl>>>();
        Singleton::Release();
    }

    // The first frame measures at once and again at its end, and leaves the waiting controls for a
    // later call. From then on it measures only when the size changes, and sets up the controls
    // that registered in the meantime.
    void TouchControlHub::Update()
    {
        const TE::Vector2 size = CurrentScreenSize();
        if (!ready)
        {
            StartCoroutine(MeasureAtEndOfFrame());
            MeasureScreen(size);
            ready = true;
            return;
        }
        if (!TE::Vector2::op_Equality(size, screenSize))
            MeasureScreen(size);
        RaiseSetupDone();
    }

    Ref<IEnumerator> TouchControlHub::MeasureAtEndOfFrame()
    {
        co_yield New<TE::WaitForEndOfFrame>();
        // The size is read again after the wait instead of being passed in, so a change during the
        // frame is seen.
        MeasureScreen(CurrentScreenSize());
        co_yield Ref<ScriptObject>();
    }

    // The order matters: controls are set up last, when the screen scales, the device and the
    // points are there for them to use. Building the pool is also what lets kit updates through.
    void TouchControlHub::Prepare()
    {
        MeasureScreen(CurrentScreenSize());
        BuildDevice();
        BuildTouchPoints();
        RaiseSetupDone();
    }

    // Reading comes first, so a touch shows in the values written in the same kit update, not one
    // later.
    void TouchControlHub::OnKitUpdate(uint64_t tick, float dt)
    {
        ReadTouches(tick, dt);
        WriteControlStates(tick, dt);
    }

    void TouchControlHub::OnKitCommit(uint64_t tick, float dt) { CommitControls(tick, dt); }

    void TouchControlHub::SetControlsEnabled(bool enabled)
    {
        // The flag is compared, not the controls: one that was switched on or off by itself stays
        // so until the flag really changes.
        if (enabled == controlsEnabled)
            return;
        if (controls)
            for (const Ref<ScreenControl>& control : controls)
                control->set_enabled(enabled);
        controlsEnabled = enabled;
    }

    // Guards the coordinate conversions, which return a zero vector when this is false, and
    // decides whether the screen size comes from the camera or from Screen.
    bool TouchControlHub::CameraUsable()
    {
        if (!touchCamera || Zero(touchCamera->get_orthographicSize()))
            return false;
        const TE::Rect view = touchCamera->get_rect();
        const TE::Rect pixels = touchCamera->get_pixelRect();
        const bool viewEmpty = Zero(view.get_width()) && Zero(view.get_height());
        const bool pixelsEmpty = Zero(pixels.get_width()) && Zero(pixels.get_height());
        return !viewEmpty && !pixelsEmpty;
    }

    TE::Vector2 TouchControlHub::CurrentScreenSize()
    {
        if (CameraUsable())
            return TE::Vector2(float(touchCamera->get_pixelWidth()), float(touchCamera->get_pixelHeight()));
        return TE::Vector2(float(TE::Screen::get_width()), float(TE::Screen::get_height()));
    }

    // Derives every scale from the camera and then lays out the controls. The camera's rectangle
    // has to be settled first, because the view conversion below depends on it. If the camera is
    // not usable the conversion gives zero, and so do the percent scales.
    void TouchControlHub::MeasureScreen(TE::Vector2 size)
    {
        if (touchCamera)
        {
            // Setting a different rectangle first makes the camera take the
            // full one anew at the current screen size.
            touchCamera->set_rect(TE::Rect(0, 0, 0.99f, 1));
            touchCamera->set_rect(TE::Rect(0, 0, 1, 1));
        }
        screenSize = size;
        halfScreenSize = size * 0.5f;
        // For a camera centred on the origin the view's top-right corner is
        // half the view's extent away: 0.02 of it is one percent of the view.
        worldPerPercentVector = ViewToWorldPoint(1, 1) * 0.02f;
        // With 1136 by 640 pixels and an orthographic size of 5 the corner is (8.875, 5), so one
        // percent is (0.1775, 0.1). The smaller part, 0.1, becomes the scale for single lengths,
        // which keeps them equal in both directions.
        worldPerPercent = std::min(worldPerPercentVector.x, worldPerPercentVector.y);
        halfWorldPerPercent = worldPerPercent * 0.5f;
        if (touchCamera)
        {
            // The orthographic size is half the view's height, so dividing it by the full pixel
            // height gives half a pixel: 5 / 640 = 0.0078125, doubled to 0.015625, or 64 pixels to
            // the world unit. A height of zero gives 0 instead of a division by zero.
            halfWorldPerPixel = size.y > 0 ? touchCamera->get_orthographicSize() / size.y : 0.0f;
            worldPerPixel = 2.0f * halfWorldPerPixel;
        }
        // Comes last because controls convert their areas with the scales set above.
        if (controls)
            for (const Ref<ScreenControl>& control : controls)
                control->Relayout();
    }

    void TouchControlHub::BuildDevice()
    {
        // Setup may run again while a device exists; the one already attached is kept, whereas
        // BuildTouchPoints starts afresh each time.
        if (device)
            return;
        device = New<TouchScreenDevice>(deviceName ? deviceName : String::NewFromUTF8("Touch Screen"));
        device->RegisterTouchControls();
        device->Attach();
    }

    void TouchControlHub::BuildTouchPoints()
    {
        pool = New<TouchPointPool>(kPoolCapacity);
        mousePoint = New<TouchPoint>();
        mousePoint->fingerId = TouchPoint::MouseFinger;
        activePoints = New<List<Ref<TouchPoint>>>(kActiveCapacity);
    }

    void TouchControlHub::ReadTouches(uint64_t tick, float dt)
    {
        activePoints->Clear();
        // Ended points stay in the pool until this next read, so they can still be looked up
        // during the update of their lift. Dropping them before the new touches are read keeps a
        // reused finger id from finding its old point.
        pool->DropEnded();
        const int32_t count = TE::Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i)
        {
            const TE::Touch touch = TE::Input::GetTouch(i);
            const Ref<TouchPoint> point = pool->FindOrTake(touch.get_fingerId());
            point->SetFromTouch(touch, tick, dt, screenSize.x);
            activePoints->Add(point);
        }
        // A finger that vanished without an ended report ends now.
        for (const Ref<TouchPoint>& point : pool->get_InUse())
            if (point->phase != TouchPoint::kEnded && point->updateTick != tick)
            {
                // The phase test keeps a reported lift from being added twice. The position stays
                // where the finger was last seen, so controls handle this as an ordinary lift at
                // that place.
                point->phase = TouchPoint::kEnded;
                activePoints->Add(point);
            }
        // Runs after the whole list is built, so a handler that looks at the other points sees all
        // of this update's fingers.
        DispatchPointEvents();
    }

    // Visits the controls that still exist, are enabled and are active in the scene. The tests are
    // made as each one's turn comes, so a control switched off by an earlier visit is passed over.
    template<class Visit>
    void TouchControlHub::ForEachLiveControl(Visit visit)
    {
        if (!controls)
            return;
        for (const Ref<ScreenControl>& control : controls)
            if (TE::Object::op_Implicit(control) && control->get_enabled() && control->get_gameObject()->get_activeInHierarchy())
                visit(control);
    }

    void TouchControlHub::DispatchPointEvents()
    {
        // Comes before the dispatch, so the touch that wakes the controls also reaches them as
        // their first OnPointDown.
        if (activePoints->get_Count() > 0 && activateOnTouch && !controlsEnabled)
        {
            device->RequestActivation();
            SetControlsEnabled(true);
        }
        // Every live control is offered each point and decides for itself whether to take hold;
        // one finger can therefore drive two overlapping controls.
        for (const Ref<TouchPoint>& point : activePoints)
        {
            switch (TE::TouchPhase(point->phase))
            {
                case TE::TouchPhase::Began:
                    ForEachLiveControl([&](const Ref<ScreenControl>& control) { control->OnPointDown(point); });
                    break;
                case TE::TouchPhase::Moved:
                    ForEachLiveControl([&](const Ref<ScreenControl>& control) { control->OnPointMove(point); });
                    break;
                case TE::TouchPhase::Ended:
                case TE::TouchPhase::Canceled:
                    ForEachLiveControl([&](const Ref<ScreenControl>& control) { control->OnPointUp(point); });
                    break;
                // A stationary finger raises no event, so controls have to keep its last position
                // themselves.
                default:
                    break;
            }
        }
    }

    void TouchControlHub::WriteControlStates(uint64_t tick, float dt)
    {
        // Controls write in each kit update, touched or not, which is how a stick returns to zero
        // and a button is released.
        ForEachLiveControl([&](const Ref<ScreenControl>& control) { control->WriteDeviceState(tick, dt); });
    }

    void TouchControlHub::CommitControls(uint64_t tick, float dt)
    {
        ForEachLiveControl([&](const Ref<ScreenControl>& control) { control->CommitDeviceState(tick, dt); });
    }

    TE::Vector3 TouchControlHub::ScreenToWorldPoint(float x, float y)
    {
        if (!CameraUsable())
            return TE::Vector3();
        // The depth is the distance from the camera to the plane z = 0 for a camera looking along
        // z: at z = -10 it is 10, so the result lies on that plane.
        return touchCamera->ScreenToWorldPoint(TE::Vector3(x, y, -touchCamera->get_transform()->get_position().z));
    }

    TE::Vector3 TouchControlHub::ViewToWorldPoint(float x, float y)
    {
        if (!CameraUsable())
            return TE::Vector3();
        return touchCamera->ViewportToWorldPoint(TE::Vector3(x, y, -touchCamera->get_transform()->get_position().z));
    }

    TE::Vector3 TouchControlHub::ScreenToViewPoint(float x, float y)
    {
        if (!CameraUsable())
            return TE::Vector3();
        // View coordinates run from 0 to 1 across the view.
        return touchCamera->ScreenToViewportPoint(TE::Vector3(x, y, -touchCamera->get_transform()->get_position().z));
    }

    void TouchControlHub::AddSetupDone(const Ref<ScreenControl>& control)
    {
        if (!s_SetupDone.Get())
            s_SetupDone = New<List<Ref<ScreenControl>>>();
        s_SetupDone.Get()->Add(control);
    }

    void TouchControlHub::RemoveSetupDone(const Ref<ScreenControl>& control)
    {
        if (const Ref<List<Ref<ScreenControl>>> list = s_SetupDone.Get())
            list->Remove(control);
    }

    // The list is replaced before it is walked: a SetUp that registers another control adds it to
    // a new list for the next call, not to the one being iterated. Controls destroyed while
    // waiting are skipped.
    void TouchControlHub::RaiseSetupDone()
    {
        const Ref<List<Ref<ScreenControl>>> list = s_SetupDone.Get();
        if (!list || list->get_Count() == 0)
            return;
        s_SetupDone = Ref<List<Ref<ScreenControl>>>();
        for (const Ref<ScreenControl>& control : list)
            if (TE::Object::op_Implicit(control))
                control->SetUp();
    }

    void TouchControlHub::Internal_Setup()
    {
        if (const Ref<TouchControlHub> hub = Singleton::get_Instance())
            hub->Prepare();
    }

    void TouchControlHub::Internal_Update(uint64_t tick, float dt)
    {
        const Ref<TouchControlHub> hub = Singleton::get_Instance();
        // The kit may call before Prepare has run, when activePoints is still null; the pool
        // stands for both, since they are built together.
        if (hub && hub->pool)
            hub->OnKitUpdate(tick, dt);
    }

    void TouchControlHub::Internal_Commit(uint64_t tick, float dt)
    {
        const Ref<TouchControlHub> hub = Singleton::get_Instance();
        if (hub && hub->pool)
            hub->OnKitCommit(tick, dt);
    }

    // Lets a caller ask for the hub without the exception that get_Instance raises.
    bool TouchControlHub::get_Exists() { return bool(Singleton::get_Instance()); }

    Ref<TouchControlHub> TouchControlHub::get_Instance()
    {
        const Ref<TouchControlHub> hub = Singleton::get_Instance();
        if (!hub)
            RaiseNullReferenceException();
        return hub;
    }

    Ref<TE::Camera> TouchControlHub::get_TouchCamera() { return get_Instance()->touchCamera; }
    Ref<TouchScreenDevice> TouchControlHub::get_Device() { return get_Instance()->device; }
    TE::Vector3 TouchControlHub::get_WorldPerPercentVector() { return get_Instance()->worldPerPercentVector; }
    float TouchControlHub::get_WorldPerPercent() { return get_Instance()->worldPerPercent; }
    float TouchControlHub::get_HalfWorldPerPercent() { return get_Instance()->halfWorldPerPercent; }
    float TouchControlHub::get_WorldPerPixel() { return get_Instance()->worldPerPixel; }
    float TouchControlHub::get_HalfWorldPerPixel() { return get_Instance()->halfWorldPerPixel; }
    TE::Vector2 TouchControlHub::get_ScreenSize() { return get_Instance()->screenSize; }
    TE::Vector2 TouchControlHub::get_HalfScreenSize() { return get_Instance()->halfScreenSize; }
    GizmoMode TouchControlHub::get_GizmoMode() { return get_Instance()->gizmoMode; }
    bool TouchControlHub::get_ControlsEnabled() { return get_Instance()->controlsEnabled; }
    void TouchControlHub::set_ControlsEnabled(bool enabled) { get_Instance()->SetControlsEnabled(enabled); }
    Ref<List<Ref<TouchPoint>>> TouchControlHub::get_ActivePoints() { return get_Instance()->activePoints; }
    // This and the two lookups below need a hub that has been prepared, not merely enabled,
    // because the list and the pool are built in Prepare.
    int32_t TouchControlHub::get_TouchCount() { return get_Instance()->activePoints->get_Count(); }
    Ref<TouchPoint> TouchControlHub::GetTouch(int32_t index) { return get_Instance()->activePoints->get_Item(index); }
    Ref<TouchPoint> TouchControlHub::FindPoint(int32_t fingerId) { return get_Instance()->pool->Find(fingerId); }
    TE::Vector3 TouchControlHub::ScreenToWorld(float x, float y) { return get_Instance()->ScreenToWorldPoint(x, y); }
    TE::Vector3 TouchControlHub::ViewToWorld(float x, float y) { return get_Instance()->ViewToWorldPoint(x, y); }
    TE::Vector3 TouchControlHub::ScreenToView(float x, float y) { return get_Instance()->ScreenToViewPoint(x, y); }

    // For single lengths: 20 percent at 0.1 world units per percent is 2. The rectangle version
    // below scales each axis by itself instead.
    float TouchControlHub::UnitsToWorld(LayoutUnits units, float value)
    {
        const Ref<TouchControlHub> hub = get_Instance();
        return units == LayoutUnits::Pixels ? value * hub->worldPerPixel : value * hub->worldPerPercent;
    }

    TE::Rect TouchControlHub::UnitsToWorld(TE::Rect rect, LayoutUnits units)
    {
        const Ref<TouchControlHub> hub = get_Instance();
        if (units == LayoutUnits::Percent)
        {
            const TE::Vector3 v = hub->worldPerPercentVector;
            // Percent counts from the view's lower left corner and the world from its centre,
            // hence the 50. With (0.1775, 0.1) per percent, the rectangle (25, 25, 50, 50) becomes
            // (-4.4375, -2.5, 8.875, 5).
            return TE::Rect((rect.get_xMin() - 50) * v.x, (rect.get_yMin() - 50) * v.y, rect.get_width() * v.x, rect.get_height() * v.y);
        }
        const float k = hub->worldPerPixel;
        // Rounding follows the centring because half of an odd screen size is not whole: 100 -
        // 567.5 = -467.5 still has to be brought to a whole pixel before it is scaled.
        auto pixels = [k](float value) { return float(TE::Mathf::RoundToInt(value)) * k; };
        return TE::Rect(pixels(rect.get_xMin() - hub->halfScreenSize.x), pixels(rect.get_yMin() - hub->halfScreenSize.y), pixels(rect.get_width()),
            pixels(rect.get_height()));
    }
}
