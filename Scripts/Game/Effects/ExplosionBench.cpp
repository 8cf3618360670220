/*
 * Runs a test scene from a small panel: choose an explosion, click in the view to set one off,
 * rebuild a wall or move the camera. OnGUI stores the chosen explosion, speed and detail in
 * fields, which Update and SpawnExplosion read later. RebuildWall stamps lastWallTime, which holds
 * Update back for a short while.
 */
#include "Scripts/Game/Effects/ExplosionBench.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Effects/Blast.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void ExplosionTestBench::Start()
    {
        RebuildWall();
        // A preset explosion counts as entry 0, so with several entries the next press moves on to
        // entry 1.
        if (currentExplosion)
            explosionIndex = 0;
        else
            NextExplosion();
    }

    void ExplosionTestBench::RebuildWall()
    {
        if (currentWall)
            Object::Destroy(currentWall);
        // A bench without a wall prefab has nothing to rebuild.
        if (wallPrefab)
            currentWall = Object::Instantiate(wallPrefab, kWallPosition, Quaternion::get_identity());
        // Stamped even when no wall was made, so the pause in Update follows each call.
        lastWallTime = Time::get_time();
    }

    void ExplosionTestBench::NextExplosion()
    {
        const int32_t count = explosions ? explosions->GetLength() : 0;
        if (count == 0)
        {
            Debug::LogError(String::NewFromUTF8(GameTexts::kBenchNoExplosionsLog));
            return;
        }
        // With three entries the index runs 0, 1, 2 and back to 0; an index beyond the end also
        // restarts at 0.
        explosionIndex = explosionIndex < count - 1 ? explosionIndex + 1 : 0;
        currentExplosion = explosions->Get(explosionIndex);
    }

    void ExplosionTestBench::SpawnExplosion()
    {
        Ref<Camera> camera = Camera::get_main();
        if (!camera || !currentExplosion)
            return;
        const TarvoEngine::Ray ray = camera->ScreenPointToRay(Input::get_mousePosition());
        TarvoEngine::RaycastHit hit;
        if (!Physics::Raycast(ray.get_origin(), ray.get_direction(), hit, kClickReach))
            return;
        Ref<Blast> prefab = currentExplosion->GetComponent<Blast>();
        // The copy is lifted along the surface normal by a third of the prefab's size, 10 units
        // for size 30. A prefab without a Blast is placed on the hit point and gets no detail, but
        // is still removed after explosionLife.
        const float lift = prefab ? prefab->size / 3.0f : 0.0f;
        Ref<GameObject> copy = Object::Instantiate(currentExplosion, hit.get_point() + hit.get_normal() * lift, Quaternion::get_identity());
        if (Ref<Blast> blast = copy->GetComponent<Blast>())
            blast->detail = detail;
        Object::Destroy(copy, explosionLife);
    }

    void ExplosionTestBench::Update()
    {
        // During the pause clicks spawn nothing and a moved speed slider isn't applied.
        if (Time::get_time() - lastWallTime <= kRebuildPause)
            return;
        // clickBlockArea is a field apart from guiArea, and OnGUI sets only the latter, so
        // changing the panel's constants doesn't move the area where clicks are ignored.
        if (!clickBlockArea.Contains(Input::get_mousePosition()) && Input::GetMouseButtonDown(0))
            SpawnExplosion();
        Time::set_timeScale(timeScale);
    }

    namespace
    {
        void PlaceMainCamera(Vector3 position, Vector3 angles)
        {
            if (Ref<Camera> camera = Camera::get_main())
            {
                camera->get_transform()->set_position(position);
                camera->get_transform()->set_eulerAngles(angles);
            }
        }

        bool PanelButton(const char* text) { return GUILayout::Button(String::NewFromUTF8(text), Ref<GUILayout::Options>()); }

        float PanelSlider(const char* label, float value)
        {
            GUILayout::Label(String::NewFromUTF8(label), Ref<GUILayout::Options>());
            return GUILayout::HorizontalSlider(value, 0.0f, 1.0f, Ref<GUILayout::Options>());
        }
    }

    void ExplosionTestBench::OnGUI()
    {
        guiArea = Rect(kPanelLeft, float(Screen::get_height()) - kPanelRise, kPanelWidth, kPanelHeight);
        GUILayout::BeginArea(guiArea);
        GUILayout::BeginVertical(Ref<GUILayout::Options>());
        const Ref<String> name = currentExplosion ? currentExplosion->get_name() : String::NewFromUTF8("");
        if (GUILayout::Button(Strings::Concat(name, String::NewFromUTF8(GameTexts::kBenchNextSuffix)), Ref<GUILayout::Options>()))
            NextExplosion();
        if (PanelButton(GameTexts::kBenchRebuildWallButton))
            RebuildWall();
        if (PanelButton(GameTexts::kBenchNearCameraButton))
            PlaceMainCamera(kNearCameraPosition, kNearCameraAngles);
        if (PanelButton(GameTexts::kBenchFarCameraButton))
            PlaceMainCamera(kFarCameraPosition, kFarCameraAngles);
        // The sliders only store a value from 0 to 1. Update applies the speed, and detail reaches
        // explosions spawned later, not those already running.
        timeScale = PanelSlider(GameTexts::kBenchGameSpeedLabel, timeScale);
        detail = PanelSlider(GameTexts::kBenchDetailLabel, detail);
        GUILayout::EndVertical();
        GUILayout::EndArea();
    }
}
