/*
 * Holds the helpers that the showcase stages share, followed by EffectStage, which fits the scene
 * to the selected effect. The helpers step through lists, place and track copies, test clicks,
 * draw panel controls and move the camera; they keep no state of their own, so callers pass in
 * their index, offset or list and store what comes back. In EffectStage a step changes
 * currentIndex, and ApplyEffectMarkers reads the prefab's name to show props and walls and to
 * choose a surface. ApplySurface then turns the surface name into materials.
 */
#include "Scripts/Game/Showcase/ShowcaseStage.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace ShowcaseStage
    {
        namespace
        {
            constexpr float kStageClickReach = 9999.0f;
            constexpr float kSlowTimeScale = 0.33f;
            constexpr int32_t kMiddleButton = 2;

            Ref<String> StageText(const char* text) { return String::NewFromUTF8(text); }

            Ref<GUILayout::Options> RowWidth(float width)
            {
                // An empty reference sets no width and leaves it to the layout; callers pass 0 for
                // that.
                if (width <= 0.0f)
                    return Ref<GUILayout::Options>();
                Ref<GUILayout::Options> options = GUILayout::Options::New(1);
                options->Set(0, GUILayout::Width(width));
                return options;
            }
        }

        // Wraps at both ends, for steps of one: with 5 entries, 4 + 1 gives 0 and 0 - 1 gives 4.
        // It wraps to the end entry rather than by remainder, so a larger step past the end also
        // lands on 0. The list must not be empty.
        int32_t Stepped(int32_t index, int32_t count, int32_t step)
        {
            const int32_t next = index + step;
            if (next < 0)
                return count - 1;
            return next >= count ? 0 : next;
        }

        float NextSweepOffset(float offset, float step, float range)
        {
            const float next = offset - step;
            // The comparison is strict, so -range itself is still used. With range 5 and step 1,
            // -4 goes to -5, and -5 would go to -6 and returns to 5.
            return next < -range ? range : next;
        }

        void PlaceOnLoop(const Ref<GameObject>& instance, Vector3 origin, bool sweep, float& sweepOffset, float sweepStep, float spawnRange)
        {
            Ref<Transform> placed = instance->get_transform();
            // Read before the position is overwritten, since both branches add the copy's own
            // height to the origin.
            const float y = placed->get_position().y;
            if (sweep)
            {
                placed->set_position(origin + Vector3(sweepOffset, y, 0.0f));
                // Advanced after placing, so the stored offset is the one for the next copy. The
                // random branch leaves it alone.
                sweepOffset = NextSweepOffset(sweepOffset, sweepStep, spawnRange);
                return;
            }
            const float x = Random::Range(-spawnRange, spawnRange);
            const float z = Random::Range(-spawnRange, spawnRange);
            placed->set_position(origin + Vector3(x, y, z));
        }

        float ReadInterval(const Ref<String>& text) { return Single::Parse(text); }

        Ref<String> KeepIntervalCharacters(const Ref<String>& text)
        {
            if (!text)
                return text;
            const char* kept = GameTexts::kPanelIntervalCharacters;
            std::u16string result;
            const uint16_t* units = text->GetChars();
            // Zero is excluded because strchr also finds the terminator and would accept it. Units
            // from 128 up are excluded because the cast to char drops the high byte: 0x0131 would
            // turn into 0x31, the digit 1.
            for (int32_t i = 0; i < text->GetLength(); ++i)
                if (units[i] < 128 && units[i] != 0 && std::strchr(kept, char(units[i])) != nullptr)
                    result.push_back(char16_t(units[i]));
            return String::NewFromUTF16(reinterpret_cast<const uint16_t*>(result.data()), result.size());
        }

        bool HitUnderPointer(const Ref<Collider>& collider, RaycastHit& hit)
        {
            Ref<Camera> camera = Camera::get_main();
            if (!camera || !collider)
                return false;
            // Tests this one collider only, so other objects in front of it do not block the
            // click.
            return collider->Raycast(camera->ScreenPointToRay(Input::get_mousePosition()), hit, kStageClickReach);
        }

        // Returns the new state, which the caller must store; passing the old value again would
        // set the same time scale instead of switching back.
        bool SwitchSlowMotion(bool slowMotion)
        {
            const bool on = !slowMotion;
            Time::set_timeScale(on ? kSlowTimeScale : 1.0f);
            return on;
        }

        Prefabs ChildObjects(const Ref<Transform>& parent, const Prefabs& extras)
        {
            const int32_t children = parent->get_childCount();
            const int32_t extra = extras ? int32_t(extras->GetLength()) : 0;
            // Children come first and extras follow: 3 children and 2 extras make 5 entries, with
            // the extras at 3 and 4.
            Prefabs list = Array<Ref<GameObject>>::New(children + extra);
            for (int32_t i = 0; i < children; ++i)
                list->Set(i, parent->GetChild(i)->get_gameObject());
            for (int32_t i = 0; i < extra; ++i)
                list->Set(children + i, extras->Get(i));
            return list;
        }

        void DestroyPlaced(const Placed& placed)
        {
            // Runs from the back so that RemoveAt shifts only entries already visited.
            for (int32_t i = placed->get_Count() - 1; i >= 0; --i)
            {
                // An entry whose object is already gone tests false; it is not destroyed again but
                // still leaves the list.
                if (Ref<GameObject> entry = placed->get_Item(i))
                    TarvoEngine::Object::Destroy(entry);
                placed->RemoveAt(i);
            }
        }

        void ForgetDestroyed(const Placed& placed)
        {
            for (int32_t i = placed->get_Count() - 1; i >= 0; --i)
                if (!placed->get_Item(i))
                    placed->RemoveAt(i);
        }

        void AddLoopEndings(const Ref<GameObject>& instance)
        {
            Ref<ParticleSystem> system = instance->GetComponentInChildren<ParticleSystem>(true);
            // The argument includes inactive objects. Only the one system found here decides, and
            // a copy without a looping system is left as it is.
            if (!system || !system->get_loop())
                return;
            Ref<GameObject> owner = system->get_gameObject();
            // Added to the object that holds the particle system, which can be a child of the copy
            // rather than the copy itself.
            owner->AddComponent<DelayedParticleStop>();
            owner->AddComponent<ParticleAutoDestroy>();
        }

        void ShowCounter(const Ref<GUIText>& label, int32_t index, int32_t count)
        {
            if (!label)
                return;
            Ref<String> number = StageText(GameTexts::kStageCounterNumberFormat);
            // The index counts from 0 and the label from 1: index 0 of 12 shows as 1 and 12.
            label->set_text(Strings::Format(StageText(GameTexts::kStageCounterFormat), Int32::ToString(index + 1, number),
                Int32::ToString(count, number)));
        }

        void ShowName(const Ref<GUIText>& label, const Ref<GameObject>& prefab)
        {
            if (label)
                label->set_text(prefab->get_name());
        }

        bool StartsWith(const Ref<String>& name, const char* prefix) { return Strings::StartsWith(name, StageText(prefix)); }
        bool Contains(const Ref<String>& name, const char* part) { return Strings::Contains(name, StageText(part)); }

        // Needs a main camera. The pose is kept by the caller and handed back to
        // WheelAndResetCamera.
        void SaveCameraPose(Vector3& position, Quaternion& rotation)
        {
            Ref<Transform> camera = Camera::get_main()->get_transform();
            position = camera->get_position();
            rotation = camera->get_rotation();
        }

        void WheelAndResetCamera(Vector3 position, Quaternion rotation)
        {
            Ref<Camera> camera = Camera::get_main();
            if (!camera)
                return;
            Ref<Transform> pose = camera->get_transform();
            const float scroll = Input::GetAxis(StageText(GameTexts::kStageScrollAxisName));
            // Only the sign counts: 0.1 and 0.7 both move one unit forward along the camera's own
            // z axis.
            if (scroll != 0.0f)
                pose->Translate(Vector3(0.0f, 0.0f, scroll < 0.0f ? -1.0f : 1.0f), Space::Self);
            // Comes after the wheel movement, so the saved pose wins when both happen in one
            // frame.
            if (Input::GetMouseButtonDown(kMiddleButton))
            {
                pose->set_position(position);
                pose->set_rotation(rotation);
            }
        }

        int32_t ArrowStep()
        {
            // Left is tested first, so both arrows pressed in one frame step back.
            if (Input::GetKeyDown(KeyCode::LeftArrow))
                return -1;
            return Input::GetKeyDown(KeyCode::RightArrow) ? 1 : 0;
        }

        bool RowButton(const char* caption, float width) { return GUILayout::Button(StageText(caption), RowWidth(width)); }
        void RowLabel(const Ref<String>& text, float width) { GUILayout::Label(text, RowWidth(width)); }
        Ref<String> RowTextField(const Ref<String>& text, int32_t maxLength, float width) { return GUILayout::TextField(text, maxLength, RowWidth(width)); }
        float RowSlider(float value, float low, float high, float width) { return GUILayout::HorizontalSlider(value, low, high, RowWidth(width)); }
        bool RowToggle(bool value, const char* caption, float width) { return GUILayout::Toggle(value, StageText(caption), RowWidth(width)); }

        void ShowRenderer(const Ref<GameObject>& object, bool shown)
        {
            Ref<Renderer> renderer = object ? object->GetComponent<Renderer>() : Ref<Renderer>();
            if (renderer)
                renderer->set_enabled(shown);
        }
    }

    using namespace ShowcaseStage;

    namespace
    {
        // The surface's index in the order 1, 2, 3, 4 a name selects, tested
        // in the order 2, 1, 3, then the fourth's words; -1 for none.
        int32_t SurfaceOfName(const Ref<String>& name)
        {
            // The first match wins, so a name that holds the texts of both surface 2 and surface 1
            // yields index 1.
            const int32_t order[3] = { 1, 0, 2 };
            for (int32_t surface : order)
                if (Contains(name, GameTexts::kStageSurfaceNames[surface]))
                    return surface;
            for (const char* word : GameTexts::kStageSurface4Words)
                if (Contains(name, word))
                    return 3;
            return Strings::Equals(name, String::NewFromUTF8(GameTexts::kStageSurface4ExactName)) ? 3 : -1;
        }
    }

    void EffectStage::Ctor()
    {
        currentSurface = String::NewFromUTF8(GameTexts::kStageSurfaceNames[3]);
        surfaceNames = New<List<Ref<String>>>();
        // Keeps the order of kStageSurfaceNames, which ApplySurface also relies on to pair names
        // with materials.
        for (const char* name : GameTexts::kStageSurfaceNames)
            surfaceNames->Add(String::NewFromUTF8(name));
    }

    Ref<Renderer> EffectStage::GroundRenderer() { return GetComponent<Renderer>(); }

    void EffectStage::ShowWalls(bool shown) { wallGroup->SetActive(shown); }

    void EffectStage::StepEffect(int32_t step)
    {
        currentIndex = Stepped(currentIndex, int32_t(effectPrefabs->GetLength()), step);
        // currentIndex has already moved, so OnStepped sees the new effect, but the props, walls
        // and surface still belong to the old one.
        OnStepped();
        ApplyEffectMarkers();
    }

    void EffectStage::ApplyEffectMarkers()
    {
        const Ref<String> name = CurrentPrefab()->get_name();
        const bool propOne = StartsWith(name, GameTexts::kStageProp1Prefix);
        ShowRenderer(rotatingProp, propOne);
        if (propOne)
            OnPropOneShown();
        ShowRenderer(secondProp, StartsWith(name, GameTexts::kStageProp2Prefix));
        const bool wall = StartsWith(name, GameTexts::kStageWallPrefix);
        if (wallGroup)
            ShowWalls(wall);
        // Only the renderers are switched, so wallParent keeps its active state. The search takes
        // in inactive objects and any copies that ParentByMarkers put under it.
        if (wallParent)
            for (Ref<Renderer> renderer : wallParent->GetComponentsInChildren<Renderer>(true))
                renderer->set_enabled(wall);
        const int32_t surface = SurfaceOfName(name);
        // A name without a surface marker keeps the surface chosen before.
        if (surface < 0)
            return;
        currentSurface = String::NewFromUTF8(GameTexts::kStageSurfaceNames[surface]);
        ApplySurface();
    }

    void EffectStage::ApplySurface()
    {
        if (!currentSurface)
            return;
        // Both arrays must follow the order of kStageSurfaceNames, as index i picks the name and
        // both materials. A surface name that matches none changes nothing.
        const Ref<Material> grounds[4] = { groundMaterial1, groundMaterial2, groundMaterial3, groundMaterial4 };
        const Ref<Material> props[4] = { propMaterial1, propMaterial2, propMaterial3, propMaterial4 };
        for (int32_t i = 0; i < 4; ++i)
        {
            if (!Strings::Equals(currentSurface, String::NewFromUTF8(GameTexts::kStageSurfaceNames[i])))
                continue;
            if (Ref<Renderer> ground = GroundRenderer())
                ground->set_material(grounds[i]);
            // The first two children of wallGroup are taken as the walls, and each must have a
            // Renderer; reordering the children changes which objects are repainted.
            Ref<Transform> walls = wallGroup->get_transform();
            walls->GetChild(0)->GetComponent<Renderer>()->set_material(props[i]);
            walls->GetChild(1)->GetComponent<Renderer>()->set_material(props[i]);
            return;
        }
    }

    void EffectStage::StepSurface(int32_t step)
    {
        const int32_t count = surfaceNames->get_Count();
        int32_t index = -1;
        // Stops at the first match, so a repeated name counts at its first place.
        for (int32_t i = 0; i < count && index < 0; ++i)
            if (Strings::Equals(surfaceNames->get_Item(i), currentSurface))
                index = i;
        // A name not in the list (-1) steps to the last (back) or the first.
        currentSurface = surfaceNames->get_Item(Stepped(index, count, step));
        ApplySurface();
    }

    // Returns true only when the copy has taken over the prefab's parent and local pose. Joining
    // wallParent returns false, since that changes the parent but sets no position.
    bool EffectStage::ParentByMarkers(const Ref<GameObject>& instance, const Ref<GameObject>& prefab)
    {
        const Ref<String> name = instance->get_name();
        Ref<Transform> placed = instance->get_transform();
        if (StartsWith(name, GameTexts::kStageAttachedPrefix))
        {
            Ref<Transform> source = prefab->get_transform();
            // The parent has to be set before the local pose, because local values are relative to
            // the parent in force when they are written.
            placed->set_parent(source->get_parent());
            placed->set_localPosition(source->get_localPosition());
            placed->set_localRotation(source->get_localRotation());
            return true;
        }
        // The second argument keeps the copy's world pose, so it stays where it is while joining
        // the wall.
        if (Contains(name, GameTexts::kStageWallSubstring) && wallParent)
            placed->SetParent(wallParent->get_transform(), true);
        return false;
    }
}
