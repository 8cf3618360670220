#pragma once
// The effect stages: "TarvoGame.EffectShowcase" (an immediate-mode panel,
// keyboard stepping, a camera orbiting the origin, slow motion, a turning
// pedestal and a spawn loop placing the current effect on a sweep or at
// random) and "TarvoGame.EffectBrowser" (text labels, button handlers,
// keyboard stepping and clearing, wheel zoom, a camera reset and a record
// of what it placed), both placing the current effect where the ground is
// clicked; "SurfaceClickSpawner" places the browser's effect on any clicked
// surface along its normal; "TimedDestroy" and "RandomStartRotation".
#include "Scripts/Game/Showcase/ShowcaseStage.h"

class IEnumerator;

namespace TarvoEngine
{
    class Collider;
    class GUIText;
    class Renderer;
}

namespace TarvoGame
{
    class EffectShowcase : public EffectStage
    {
        TARVO_CLASS_NAMED(EffectShowcase, EffectStage, "EffectShowcase", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        // The spawn loop, for the stage's life.
        Ref<IEnumerator> Start();
        void Update();
        void OnGUI();
        void OnMouseDown() { PlaceAtClick(); }
        void PlaceAtClick();
        Ref<TarvoEngine::GameObject> SpawnCurrent();
        static void SetActiveWithChildren(const Ref<TarvoEngine::GameObject>& object, bool active);

        float orbitSpeed = 10.0f;
        bool sweepSpawning = true;
        float sweepStep = 1.0f;
        float spawnRange = 5.0f;
        float sweepOffset = -5.0f;
        Ref<String> spawnIntervalText;
        bool orbitCamera = true;
        bool autoRotate = true;

    protected:
        void ShowWalls(bool shown) override { SetActiveWithChildren(wallGroup, shown); }

    private:
        void DrawPropAngles();
    };

    class EffectBrowser : public EffectStage
    {
        TARVO_CLASS_NAMED(EffectBrowser, EffectStage, "EffectBrowser", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Start();
        void Update();
        void UpdateLabels();
        void ClearSpawned();
        Ref<TarvoEngine::GameObject> SpawnCurrent();
        void ToggleRenderer();
        void ToggleOrbit();
        void ToggleSlowMotion() { slowMotion = ShowcaseStage::SwitchSlowMotion(slowMotion); }
        void PreviousButton() { PreviousEffect(); }
        void NextButton() { NextEffect(); }
        Ref<IEnumerator> ForgetRemoved();

        // The pedestal's camera pose.
        static const TarvoEngine::Vector3 kPropCameraPosition;
        static const TarvoEngine::Vector3 kPropCameraAngles;

        Ref<TarvoEngine::GUIText> effectNameLabel;
        Ref<TarvoEngine::GUIText> effectCounterLabel;
        Ref<TarvoEngine::Renderer> toggledRenderer;
        Ref<TarvoEngine::Collider> groundCollider;
        Ref<Array<Ref<TarvoEngine::GameObject>>> extraPrefabs;
        Ref<TarvoEngine::GameObject> groundObject;
        TarvoEngine::Vector3 savedCameraPosition;
        TarvoEngine::Quaternion savedCameraRotation;
        Ref<List<Ref<TarvoEngine::GameObject>>> spawnedEffects;

    protected:
        Ref<TarvoEngine::Renderer> GroundRenderer() override;
        void OnStepped() override { UpdateLabels(); }
        void OnPropOneShown() override;
    };

    class SurfaceClickSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SurfaceClickSpawner, TarvoEngine::MonoBehaviour, "SurfaceClickSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnMouseDown() { PlaceAtClick(); }
        void PlaceAtClick();

        Ref<EffectBrowser> browser;
    };

    class TimedDestroy : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TimedDestroy, TarvoEngine::MonoBehaviour, "TimedDestroy", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float lifetime = 1.0f;
    };

    class RandomStartRotation : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomStartRotation, TarvoEngine::MonoBehaviour, "RandomStartRotation", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        TarvoEngine::Vector3 minEuler{ 0, 0, 0 };
        TarvoEngine::Vector3 maxEuler{ 0, 360, 0 };
    };
}
