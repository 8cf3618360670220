/*
 * Clones the current effect prefab and places the clone, from a timed loop or from a click on the
 * ground. The showcase and the browser each have their own SpawnCurrent, which their click code
 * calls before moving the clone to the hit point. The showcase acts on its buttons and sliders
 * while it draws them. The browser builds its prefab array in Start and records its clones in a
 * list that a key clears and a timed routine prunes. The surface spawner goes through the browser,
 * so its clones enter the same list.
 */
#include "Scripts/Game/Showcase/EffectShowcase.h"

#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace ShowcaseStage;

    namespace
    {
        // Degrees a second of scaled time: a frame of 0.02 s turns the prop by 0.8 degrees.
        constexpr float kPropTurnSpeed = 40.0f;
        constexpr float kCleanupInterval = 5.0f;

        Ref<String> ShowcaseText(const char* text) { return String::NewFromUTF8(text); }
        const char* StageCaption(bool on, const char* whenOn, const char* whenOff) { return on ? whenOn : whenOff; }
    }

    void EffectShowcase::Ctor() { spawnIntervalText = ShowcaseText(GameTexts::kStageDefaultInterval); }

    // Reaches the object and its direct children, not deeper ones. A child's own active flag does
    // not follow its parent's, so a child saved as inactive would stay hidden if only the parent
    // were switched on. The object must not be null.
    void EffectShowcase::SetActiveWithChildren(const Ref<GameObject>& object, bool active)
    {
        object->SetActive(active);
        Ref<Transform> parent = object->get_transform();
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            parent->GetChild(i)->get_gameObject()->SetActive(active);
    }

    Ref<GameObject> EffectShowcase::SpawnCurrent()
    {
        Ref<GameObject> prefab = CurrentPrefab();
        Ref<GameObject> instance = TarvoEngine::Object::Instantiate(prefab);
        // Parenting comes before activation, so a clone of an inactive prefab is already under its
        // parent when its components wake.
        ParentByMarkers(instance, prefab);
        SetActiveWithChildren(instance, true);
        return instance;
    }

    // Places first and waits afterwards, so the first effect appears without a delay. The text is
    // parsed again on each round, so an edit counts from the next placement on. Text that is no
    // number raises the format error after the placement, which ends the loop with one effect
    // placed.
    Ref<IEnumerator> EffectShowcase::Start()
    {
        for (;;)
        {
            Ref<GameObject> instance = SpawnCurrent();
            PlaceOnLoop(instance, get_transform()->get_position(), sweepSpawning, sweepOffset, sweepStep, spawnRange);
            co_yield New<WaitForSeconds>(ReadInterval(spawnIntervalText));
        }
    }

    void EffectShowcase::Update()
    {
        const int32_t step = ArrowStep();
        if (step != 0)
            step < 0 ? PreviousEffect() : NextEffect();
        const float dt = Time::get_deltaTime();
        // Without a main camera the orbit is skipped. Frame time is scaled time, so a lower time
        // scale slows this orbit and the prop alike.
        if (orbitCamera)
            if (Ref<Camera> camera = Camera::get_main())
                camera->get_transform()->RotateAround(Vector3::get_zero(), Vector3(0, 1, 0), orbitSpeed * dt);
        // World space keeps the turn about the vertical even when the angle sliders have tilted
        // the prop.
        if (autoRotate && rotatingProp)
            rotatingProp->get_transform()->Rotate(Vector3(0.0f, kPropTurnSpeed, 0.0f) * dt, Space::World);
    }

    // Tests the ray against the collider on the showcase's own object; a miss spawns nothing.
    void EffectShowcase::PlaceAtClick()
    {
        RaycastHit hit;
        if (!HitUnderPointer(GetComponent<Collider>(), hit))
            return;
        Ref<GameObject> instance = SpawnCurrent();
        // A clone's name is the prefab's name with a suffix, so the prefix test still holds. Such
        // an effect keeps the place SpawnCurrent gave it.
        if (StartsWith(instance->get_name(), GameTexts::kStageAttachedPrefix))
            return;
        Ref<Transform> placed = instance->get_transform();
        // The clone's own position serves as an offset from the hit: one at (0, 0.5, 0) clicked at
        // (3, 0, 2) goes to (3, 0.5, 2).
        placed->set_position(hit.get_point() + placed->get_position());
    }

    void EffectShowcase::OnGUI()
    {
        const float w = float(Screen::get_width()), h = float(Screen::get_height());
        Ref<GUILayout::Options> none;
        GUILayout::BeginArea(Rect(5.0f, 20.0f, w - 10.0f, 60.0f));
        GUILayout::BeginHorizontal(none);
        RowLabel(Strings::Concat(ShowcaseText(GameTexts::kStageEffectCaption), CurrentPrefab()->get_name()), 280.0f);
        if (RowButton(GameTexts::kShowcasePreviousCaption, 30.0f))
            PreviousEffect();
        if (RowButton(GameTexts::kShowcaseNextCaption, 30.0f))
            NextEffect();
        GUILayout::FlexibleSpace();
        RowLabel(ShowcaseText(GameTexts::kStageFixedLabel), 0.0f);
        GUILayout::FlexibleSpace();
        if (RowButton(StageCaption(orbitCamera, GameTexts::kStageOrbitOnCaption, GameTexts::kStageOrbitOffCaption), 110.0f))
            orbitCamera = !orbitCamera;
        Ref<Renderer> ground = GroundRenderer();
        const bool groundShown = ground && ground->get_enabled();
        // The button is drawn before the ground is tested. Testing the ground first would drop the
        // button from the row when there is no renderer; as it is, the button shows the off
        // caption and a press does nothing.
        if (RowButton(StageCaption(groundShown, GameTexts::kStageGroundOnCaption, GameTexts::kStageGroundOffCaption), 90.0f) && ground)
            ground->set_enabled(!groundShown);
        if (RowButton(StageCaption(slowMotion, GameTexts::kStageSlowOnCaption, GameTexts::kStageSlowOffCaption), 100.0f))
            slowMotion = SwitchSlowMotion(slowMotion);
        GUILayout::EndHorizontal();
        GUILayout::BeginHorizontal(none);
        RowLabel(Strings::Concat(ShowcaseText(GameTexts::kStageSurfaceCaption), currentSurface), 160.0f);
        if (RowButton(GameTexts::kShowcasePreviousCaption, 30.0f))
            PreviousSurface();
        if (RowButton(GameTexts::kShowcaseNextCaption, 30.0f))
            NextSurface();
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
        // The angle panel needs a prop with an enabled renderer. The return also guards
        // DrawPropAngles, which uses rotatingProp without a check.
        Ref<Renderer> prop = rotatingProp ? rotatingProp->GetComponent<Renderer>() : Ref<Renderer>();
        if (!prop || !prop->get_enabled())
            return;
        GUILayout::BeginArea(Rect(5.0f, h - 100.0f, w - 10.0f, 90.0f));
        DrawPropAngles();
        GUILayout::EndArea();
    }

    void EffectShowcase::DrawPropAngles()
    {
        // Drawn before the controls are disabled, so that automatic turning can still be switched
        // off while the sliders are grey.
        autoRotate = RowToggle(autoRotate, GameTexts::kStageAutoRotateCaption, 250.0f);
        const bool wasEnabled = GUI::get_enabled();
        GUI::set_enabled(!autoRotate);
        Ref<Transform> prop = rotatingProp->get_transform();
        const Vector3 angles = prop->get_localEulerAngles();
        // X past 90 reads as its turn from the far side.
        const float shownX = angles.x > 90.0f ? angles.x - 180.0f : angles.x;
        // Separate statements fix the order of the sliders as x, y, z; as arguments of one call
        // they could be evaluated in another order.
        const float x = RowSlider(shownX, 0.0f, 179.0f, 256.0f);
        const float y = RowSlider(angles.y, 0.0f, 359.0f, 256.0f);
        const float z = RowSlider(angles.z, 0.0f, 359.0f, 256.0f);
        // Puts back the state found on entry, or whatever is drawn later would be greyed out too.
        GUI::set_enabled(wasEnabled);
        // Unmoved sliders leave the rotation alone, so merely drawing the panel neither writes
        // angles nor logs.
        if (x == shownX && y == angles.y && z == angles.z)
            return;
        // Undoes the shift made for display: 350 is shown as 170, and 170 is written back as 350.
        // Values up to 90 pass unchanged.
        const float writtenX = x > 90.0f ? x + 180.0f : x;
        prop->set_localEulerAngles(Vector3(writtenX, y, z));
        Debug::Log(Strings::Format(ShowcaseText(GameTexts::kStagePropAngleLogFormat), writtenX));
    }

    // With a yaw of 90 and a pitch of 20 the camera looks along positive x and 20 degrees down, so
    // position and angles belong together.
    const Vector3 EffectBrowser::kPropCameraPosition(-2.482457f, 3.263842f, -0.004924395f);
    const Vector3 EffectBrowser::kPropCameraAngles(20.0f, 90.0f, 0.0f);

    // The list must exist before SpawnCurrent adds to it or the clean-up routine reads it.
    void EffectBrowser::Ctor() { spawnedEffects = New<List<Ref<GameObject>>>(); }

    Ref<Renderer> EffectBrowser::GroundRenderer() { return groundObject ? groundObject->GetComponent<Renderer>() : Ref<Renderer>(); }

    // Needs a main camera. The saved pose is not touched, so a camera reset still has the pose
    // taken in Start.
    void EffectBrowser::OnPropOneShown()
    {
        Ref<Transform> camera = Camera::get_main()->get_transform();
        camera->set_position(kPropCameraPosition);
        camera->set_eulerAngles(kPropCameraAngles);
    }

    void EffectBrowser::Start()
    {
        // Must come before UpdateLabels, which reads the current prefab and the array's length.
        effectPrefabs = ChildObjects(get_transform(), extraPrefabs);
        SaveCameraPose(savedCameraPosition, savedCameraRotation);
        // Started by name, so the text has to match the coroutine method's name.
        StartCoroutine(ShowcaseText(GameTexts::kStageCleanupRoutineName));
        UpdateLabels();
    }

    void EffectBrowser::UpdateLabels()
    {
        ShowName(effectNameLabel, CurrentPrefab());
        ShowCounter(effectCounterLabel, currentIndex, int32_t(effectPrefabs->GetLength()));
    }

    void EffectBrowser::Update()
    {
        // One chain, so a frame does one of these at most; a step wins over Delete.
        const int32_t step = ArrowStep();
        if (step < 0)
            PreviousEffect();
        else if (step > 0)
            NextEffect();
        else if (Input::GetKeyDown(KeyCode::Delete))
            ClearSpawned();
        RaycastHit hit;
        // The button test comes first, so the ray is cast only in the frame of the press.
        if (Input::GetMouseButtonDown(0) && HitUnderPointer(groundCollider, hit))
        {
            Ref<GameObject> instance = SpawnCurrent();
            Ref<Transform> placed = instance->get_transform();
            if (!StartsWith(instance->get_name(), GameTexts::kStageAttachedPrefix))
                placed->set_position(hit.get_point() + placed->get_position());
        }
        WheelAndResetCamera(savedCameraPosition, savedCameraRotation);
    }

    void EffectBrowser::ClearSpawned() { DestroyPlaced(spawnedEffects); }

    Ref<GameObject> EffectBrowser::SpawnCurrent()
    {
        Ref<GameObject> prefab = CurrentPrefab();
        Ref<GameObject> instance = TarvoEngine::Object::Instantiate(prefab);
        Ref<Transform> placed = instance->get_transform();
        // Keeps only the prefab's height: (4, 0.5, 1) becomes (0, 0.5, 0). A click can then add
        // the hit point without carrying over the prefab's x and z.
        placed->set_position(Vector3(0.0f, placed->get_position().y, 0.0f));
        instance->SetActive(true);
        ParentByMarkers(instance, prefab);
        AddLoopEndings(instance);
        spawnedEffects->Add(instance);
        return instance;
    }

    void EffectBrowser::ToggleRenderer()
    {
        if (toggledRenderer)
            toggledRenderer->set_enabled(!toggledRenderer->get_enabled());
    }

    // The flag is shared by the whole class, so this switches every orbit at once. An orbit that
    // starts later sets it again.
    void EffectBrowser::ToggleOrbit() { CameraOrbit::OrbitOn = !CameraOrbit::OrbitOn; }

    Ref<IEnumerator> EffectBrowser::ForgetRemoved()
    {
        for (;;)
        {
            // Waits first, as the list starts empty. Entries destroyed elsewhere can therefore
            // stay in the list for up to one interval of scaled time.
            co_yield New<WaitForSeconds>(kCleanupInterval);
            ForgetDestroyed(spawnedEffects);
        }
    }

    void SurfaceClickSpawner::PlaceAtClick()
    {
        RaycastHit hit;
        if (!browser || !HitUnderPointer(GetComponent<Collider>(), hit))
            return;
        Ref<Transform> placed = browser->SpawnCurrent()->get_transform();
        placed->set_position(hit.get_point());
        // Turns the effect's forward axis onto the surface normal: on a floor with normal (0, 1,
        // 0) it points straight up. The position is the bare hit point, without the prefab's
        // height.
        placed->set_rotation(Quaternion::FromToRotation(Vector3(0, 0, 1), hit.get_normal()));
    }

    void TimedDestroy::Update()
    {
        lifetime -= Time::get_deltaTime();
        // Strictly below zero: a lifetime of 1 with frames of 0.25 s reaches 0 on the fourth frame
        // and ends on the fifth.
        if (lifetime < 0.0f)
            TarvoEngine::Object::Destroy(get_gameObject());
    }

    // Draws each axis on its own and replaces the rotation the object had. Equal bounds fix an
    // axis, so the defaults vary only the yaw. Separate statements keep the draws in the order x,
    // y, z, which argument evaluation would not guarantee.
    void RandomStartRotation::Start()
    {
        const float x = Random::Range(minEuler.x, maxEuler.x);
        const float y = Random::Range(minEuler.y, maxEuler.y);
        const float z = Random::Range(minEuler.z, maxEuler.z);
        get_transform()->set_eulerAngles(Vector3(x, y, z));
    }
}
