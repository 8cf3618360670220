/*
 * Drives two stages for looking through a list of prefabs and putting copies of them into the
 * scene. PrefabBrowser builds its list from its child objects in Start and reports the current one
 * through text labels, while ShowcasePanel draws and handles its own row of controls in OnGUI. In
 * both, Step moves currentIndex, and SpawnCurrent makes the copy that a click then moves to the
 * hit point. PrefabBrowser also records its copies in placed, which Delete empties and a coroutine
 * prunes; ShowcasePanel keeps no such record.
 */
#include "Scripts/Game/Showcase/PrefabBrowser.h"

#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Showcase/CameraOrbit.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace ShowcaseStage;

    namespace
    {
        constexpr float kForgetInterval = 5.0f;
        // The longest text the interval field accepts, in characters.
        constexpr int32_t kIntervalLength = 10;

        Ref<String> PrefabStageText(const char* text) { return String::NewFromUTF8(text); }

        // The current prefab's copy at (0, its own y, 0), active.
        Ref<GameObject> PlacePrefabCopy(const Ref<GameObject>& prefab)
        {
            Ref<GameObject> instance = TarvoEngine::Object::Instantiate(prefab);
            Ref<Transform> placed = instance->get_transform();
            placed->set_position(Vector3(0.0f, placed->get_position().y, 0.0f));
            // The position is set first, so a copy of an inactive prefab is already in place when
            // it becomes active.
            instance->SetActive(true);
            return instance;
        }

        // At the click's point, the copy's own offset kept in the sum.
        void PlaceAtHitOf(const Ref<GameObject>& instance, const RaycastHit& hit)
        {
            Ref<Transform> placed = instance->get_transform();
            // PlacePrefabCopy left x and z at 0, so only the height adds up: a hit at (3, 0, 2)
            // and a copy at (0, 0.5, 0) give (3, 0.5, 2).
            placed->set_position(hit.get_point() + placed->get_position());
        }
    }

    void PrefabBrowser::Ctor() { placed = New<List<Ref<GameObject>>>(); }

    void PrefabBrowser::Start()
    {
        // The empty extras reference counts as no extras, so the list is the children alone. It is
        // read once here; children added later do not join it. UpdateLabels below needs it filled.
        prefabs = ChildObjects(get_transform(), Ref<Array<Ref<GameObject>>>());
        SaveCameraPose(savedCameraPosition, savedCameraRotation);
        StartCoroutine(PrefabStageText(GameTexts::kStageCleanupRoutineName));
        UpdateLabels();
    }

    void PrefabBrowser::UpdateLabels()
    {
        ShowName(nameLabel, prefabs->Get(currentIndex));
        ShowCounter(counterLabel, currentIndex, int32_t(prefabs->GetLength()));
    }

    void PrefabBrowser::Step(int32_t step)
    {
        currentIndex = Stepped(currentIndex, int32_t(prefabs->GetLength()), step);
        UpdateLabels();
    }

    void PrefabBrowser::Update()
    {
        const int32_t step = ArrowStep();
        // An arrow wins over Delete in the same frame, while the click below is tested either way.
        if (step != 0)
            Step(step);
        else if (Input::GetKeyDown(KeyCode::Delete))
            ClearPlaced();
        RaycastHit hit;
        // The hit test comes before SpawnCurrent in the condition, so a click that misses the
        // ground creates nothing.
        if (Input::GetMouseButtonDown(0) && HitUnderPointer(groundCollider, hit))
            PlaceAtHitOf(SpawnCurrent(), hit);
        WheelAndResetCamera(savedCameraPosition, savedCameraRotation);
    }

    Ref<GameObject> PrefabBrowser::SpawnCurrent()
    {
        Ref<GameObject> instance = PlacePrefabCopy(prefabs->Get(currentIndex));
        AddLoopEndings(instance);
        placed->Add(instance);
        return instance;
    }

    void PrefabBrowser::ToggleRenderer()
    {
        if (toggledRenderer)
            toggledRenderer->set_enabled(!toggledRenderer->get_enabled());
    }

    void PrefabBrowser::ToggleOrbit() { CameraOrbit::OrbitOn = !CameraOrbit::OrbitOn; }

    Ref<IEnumerator> PrefabBrowser::ForgetRemoved()
    {
        for (;;)
        {
            // The wait comes first, so the first pruning happens one interval after Start.
            co_yield New<WaitForSeconds>(kForgetInterval);
            ForgetDestroyed(placed);
        }
    }

    void ShowcasePanel::Ctor() { spawnIntervalText = PrefabStageText(GameTexts::kStageDefaultInterval); }

    void ShowcasePanel::Step(int32_t step)
    {
        currentIndex = Stepped(currentIndex, int32_t(prefabs->GetLength()), step);
        const Ref<String> name = prefabs->Get(currentIndex)->get_name();
        // Either marker in the name selects groundMaterialB; a name with neither goes back to
        // groundMaterialA.
        const bool marked = Contains(name, GameTexts::kPanelGroundMarkers[0]) || Contains(name, GameTexts::kPanelGroundMarkers[1]);
        GetComponent<Renderer>()->set_material(marked ? groundMaterialB : groundMaterialA);
    }

    void ShowcasePanel::Update()
    {
        const int32_t step = ArrowStep();
        if (step != 0)
            Step(step);
    }

    Ref<GameObject> ShowcasePanel::SpawnCurrent()
    {
        Ref<GameObject> instance = PlacePrefabCopy(prefabs->Get(currentIndex));
        Ref<Transform> parent = instance->get_transform();
        // Switches on the direct children only; deeper objects keep the active state they were
        // copied with.
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            parent->GetChild(i)->get_gameObject()->SetActive(true);
        return instance;
    }

    void ShowcasePanel::PlaceAtClick()
    {
        RaycastHit hit;
        if (HitUnderPointer(GetComponent<Collider>(), hit))
            PlaceAtHitOf(SpawnCurrent(), hit);
    }

    Ref<IEnumerator> ShowcasePanel::SpawnLoop()
    {
        for (;;)
        {
            // Runs before the first wait, so a copy appears as soon as the loop starts.
            // sweepOffset goes in by reference and carries the sweep from one pass to the next.
            PlaceOnLoop(SpawnCurrent(), get_transform()->get_position(), sweepSpawning, sweepOffset, sweepStep, spawnRange);
            // The text is read again on each pass, so an edited interval counts from the next
            // wait.
            co_yield New<WaitForSeconds>(ReadInterval(spawnIntervalText));
        }
    }

    void ShowcasePanel::SwitchSpawnLoop()
    {
        // Starting and stopping use the same name, which is how the stop finds the running loop.
        const Ref<String> routine = PrefabStageText(GameTexts::kStageSpawnLoopRoutineName);
        if (spawnLoopOn)
            StopCoroutine(routine);
        else
            StartCoroutine(routine);
        spawnLoopOn = !spawnLoopOn;
    }

    void ShowcasePanel::OnGUI()
    {
        const Ref<GUILayout::Options> none;
        // Leaves 5 on each side: a screen 800 wide gives an area 790 wide.
        GUILayout::BeginArea(Rect(5.0f, 20.0f, float(Screen::get_width()) - 10.0f, 60.0f));
        GUILayout::BeginHorizontal(none);
        RowLabel(PrefabStageText(GameTexts::kPanelCaption), 0.0f);
        if (RowButton(GameTexts::kShowcasePreviousCaption, 0.0f))
            PreviousPrefab();
        RowLabel(prefabs->Get(currentIndex)->get_name(), 210.0f);
        if (RowButton(GameTexts::kShowcaseNextCaption, 0.0f))
            NextPrefab();
        RowLabel(PrefabStageText(GameTexts::kPanelHint), 150.0f);
        if (RowButton(CameraOrbit::OrbitOn ? GameTexts::kStageOrbitOnCaption : GameTexts::kStageOrbitOffCaption, 0.0f))
            CameraOrbit::OrbitOn = !CameraOrbit::OrbitOn;
        if (RowButton(spawnLoopOn ? GameTexts::kPanelLoopOnCaption : GameTexts::kPanelLoopOffCaption, 140.0f))
            SwitchSpawnLoop();
        // Filtered on each pass before it is stored, so the spawn loop reads only text that went
        // through the filter.
        spawnIntervalText = KeepIntervalCharacters(RowTextField(spawnIntervalText, kIntervalLength, 42.0f));
        Ref<Renderer> floor = GetComponent<Renderer>();
        const bool shown = floor && floor->get_enabled();
        // The button stands left of the null test, so it is drawn even without a renderer; a press
        // then does nothing.
        if (RowButton(shown ? GameTexts::kPanelRendererOnCaption : GameTexts::kPanelRendererOffCaption, 90.0f) && floor)
            floor->set_enabled(!shown);
        if (RowButton(slowMotion ? GameTexts::kStageSlowOnCaption : GameTexts::kStageSlowOffCaption, 100.0f))
            slowMotion = SwitchSlowMotion(slowMotion);
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
    }
}
