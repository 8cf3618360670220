#pragma once
// What the four effect stages (the effect showcase and browser, the prefab
// browser and panel) share: stepping through a list with wrap-around, the
// spawn loop's sweep and random placement, the interval read from text,
// placing at a click on a collider, slow motion, the placed list's clean-up
// and the endings a looping particle effect gets when placed by a browser.
// `EffectStage` holds the two effect controllers' name markers and
// surfaces.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

template<class T>
class List;

namespace TarvoEngine
{
    class Collider;
    class GUIText;
    class Material;
    class Renderer;
    struct RaycastHit;
}

namespace TarvoGame
{
    namespace ShowcaseStage
    {
        using Prefabs = Ref<Array<Ref<TarvoEngine::GameObject>>>;
        using Placed = Ref<List<Ref<TarvoEngine::GameObject>>>;

        // index + step in a list of count, wrapping below 0 to the last entry
        // and past the last to 0.
        int32_t Stepped(int32_t index, int32_t count, int32_t step);
        // The sweep's next X offset: step lower, back to +range once below
        // -range.
        float NextSweepOffset(float offset, float step, float range);
        // Puts a loop's instance beside origin: on the sweep at the offset
        // (then advanced), or at a random X and Z within the range; its own
        // Y stays.
        void PlaceOnLoop(const Ref<TarvoEngine::GameObject>& instance, TarvoEngine::Vector3 origin, bool sweep, float& sweepOffset, float sweepStep,
            float spawnRange);
        // The interval text as a float, read invariantly; a text that is no
        // number raises the runtime's format error.
        float ReadInterval(const Ref<String>& text);
        // The text without the characters an interval cannot hold.
        Ref<String> KeepIntervalCharacters(const Ref<String>& text);
        // The ray from the main camera through the pointer against the
        // collider, at most 9999 units.
        bool HitUnderPointer(const Ref<TarvoEngine::Collider>& collider, TarvoEngine::RaycastHit& hit);
        // Slow motion switched: the time scale 0.33 when on, exactly 1 when
        // off; returns the new state.
        bool SwitchSlowMotion(bool slowMotion);
        // The objects of the transform's children in child order, then the
        // extras (none: null).
        Prefabs ChildObjects(const Ref<TarvoEngine::Transform>& parent, const Prefabs& extras);
        // Destroys every entry that still exists, last first, and empties
        // the list; or only forgets the destroyed ones.
        void DestroyPlaced(const Placed& placed);
        void ForgetDestroyed(const Placed& placed);
        // A looping particle system of the instance ends: a delayed stop,
        // then the removal once its particles are gone, on the system's own
        // object.
        void AddLoopEndings(const Ref<TarvoEngine::GameObject>& instance);
        // "{index + 1} / {count}" into the label.
        void ShowCounter(const Ref<TarvoEngine::GUIText>& label, int32_t index, int32_t count);
        void ShowName(const Ref<TarvoEngine::GUIText>& label, const Ref<TarvoEngine::GameObject>& prefab);
        bool StartsWith(const Ref<String>& name, const char* prefix);
        bool Contains(const Ref<String>& name, const char* part);
        // The main camera's pose, kept at a browser's start; the wheel
        // moves the camera one unit along its own forward axis a frame it
        // turns, the middle button brings the kept pose back.
        void SaveCameraPose(TarvoEngine::Vector3& position, TarvoEngine::Quaternion& rotation);
        void WheelAndResetCamera(TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        // Left or right arrow pressed this frame: -1 or 1, else 0.
        int32_t ArrowStep();
        // Immediate-mode row controls of a fixed width (0: as the layout
        // gives).
        bool RowButton(const char* caption, float width);
        void RowLabel(const Ref<String>& text, float width);
        Ref<String> RowTextField(const Ref<String>& text, int32_t maxLength, float width);
        float RowSlider(float value, float low, float high, float width);
        bool RowToggle(bool value, const char* caption, float width);
        // Its renderer shown or hidden; none: nothing.
        void ShowRenderer(const Ref<TarvoEngine::GameObject>& object, bool shown);
    }

    // The effect controllers' stage: walls, props and four surfaces whose
    // ground and prop materials follow the markers in the current effect's
    // name.
    class EffectStage : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EffectStage, TarvoEngine::MonoBehaviour, "EffectStage", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        Ref<TarvoEngine::GameObject> CurrentPrefab() const { return effectPrefabs->Get(currentIndex); }
        // Props, walls and the surface by the current effect's name.
        void ApplyEffectMarkers();
        void ApplySurface();
        void PreviousSurface() { StepSurface(-1); }
        void NextSurface() { StepSurface(1); }
        void PreviousEffect() { StepEffect(-1); }
        void NextEffect() { StepEffect(1); }
        // The instance under its marker's parent: the prefab's own place
        // (attached) or the wall parent; true when attached.
        bool ParentByMarkers(const Ref<TarvoEngine::GameObject>& instance, const Ref<TarvoEngine::GameObject>& prefab);

        Ref<TarvoEngine::GameObject> wallGroup;
        Ref<TarvoEngine::GameObject> wallParent;
        Ref<Array<Ref<TarvoEngine::GameObject>>> effectPrefabs;
        int32_t currentIndex = 0;
        bool slowMotion = false;
        // In their declared order: ground 2, 1, 3, 4, then prop 2, 1, 3, 4.
        Ref<TarvoEngine::Material> groundMaterial2, groundMaterial1, groundMaterial3, groundMaterial4;
        Ref<TarvoEngine::Material> propMaterial2, propMaterial1, propMaterial3, propMaterial4;
        Ref<String> currentSurface;
        Ref<List<Ref<String>>> surfaceNames;
        Ref<TarvoEngine::GameObject> rotatingProp;
        Ref<TarvoEngine::GameObject> secondProp;

    protected:
        // The renderer that carries the ground material.
        virtual Ref<TarvoEngine::Renderer> GroundRenderer();
        // What the stepping does before the markers: the browser's labels.
        virtual void OnStepped() {}
        // The prop-1 marker matched: the browser's camera pose.
        virtual void OnPropOneShown() {}
        // The wall marker's state on the wall group (the browser: the group
        // alone).
        virtual void ShowWalls(bool shown);

    private:
        void StepEffect(int32_t step);
        void StepSurface(int32_t step);
    };
}
