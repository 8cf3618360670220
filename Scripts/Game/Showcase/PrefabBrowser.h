#pragma once
// The prefab stages: "TarvoGame.PrefabBrowser" (its children are the list;
// two text labels, arrow keys, Delete, a click on the ground collider
// places, the wheel moves the camera, the middle button restores it,
// button handlers, and a record of what it placed) and
// "TarvoGame.ShowcasePanel" (an immediate-mode row; a click on its own
// collider places; a spawn loop switched from the panel keeps placing at
// the typed interval; its ground material follows the prefab's name).
#include "Scripts/Game/Showcase/ShowcaseStage.h"

class IEnumerator;

namespace TarvoEngine
{
    class Collider;
    class GUIText;
    class Material;
    class Renderer;
}

namespace TarvoGame
{
    class PrefabBrowser : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PrefabBrowser, TarvoEngine::MonoBehaviour, "PrefabBrowser", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Start();
        void Update();
        void UpdateLabels();
        void PreviousPrefab() { Step(-1); }
        void NextPrefab() { Step(1); }
        void ClearPlaced() { ShowcaseStage::DestroyPlaced(placed); }
        Ref<TarvoEngine::GameObject> SpawnCurrent();
        void ToggleRenderer();
        void ToggleOrbit();
        void ToggleSlowMotion() { slowMotion = ShowcaseStage::SwitchSlowMotion(slowMotion); }
        void PreviousButton() { PreviousPrefab(); }
        void NextButton() { NextPrefab(); }
        Ref<IEnumerator> ForgetRemoved();

        Ref<TarvoEngine::GUIText> nameLabel;
        Ref<TarvoEngine::GUIText> counterLabel;
        Ref<TarvoEngine::Renderer> toggledRenderer;
        Ref<TarvoEngine::Collider> groundCollider;
        Ref<Array<Ref<TarvoEngine::GameObject>>> prefabs;
        int32_t currentIndex = 0;
        bool slowMotion = false;
        TarvoEngine::Vector3 savedCameraPosition;
        TarvoEngine::Quaternion savedCameraRotation;
        Ref<List<Ref<TarvoEngine::GameObject>>> placed;

    private:
        void Step(int32_t step);
    };

    class ShowcasePanel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ShowcasePanel, TarvoEngine::MonoBehaviour, "ShowcasePanel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void OnMouseDown() { PlaceAtClick(); }
        void PlaceAtClick();
        Ref<TarvoEngine::GameObject> SpawnCurrent();
        void OnGUI();
        void PreviousPrefab() { Step(-1); }
        void NextPrefab() { Step(1); }
        void Update();
        Ref<IEnumerator> SpawnLoop();
        // The loop switched as the panel's button does.
        void SwitchSpawnLoop();

        bool sweepSpawning = true;
        float sweepStep = 1.0f;
        float spawnRange = 5.0f;
        float sweepOffset = -5.0f;
        Ref<TarvoEngine::Material> groundMaterialA;
        Ref<TarvoEngine::Material> groundMaterialB;
        Ref<Array<Ref<TarvoEngine::GameObject>>> prefabs;
        int32_t currentIndex = 0;
        Ref<String> spawnIntervalText;
        bool spawnLoopOn = false;
        bool slowMotion = false;

    private:
        void Step(int32_t step);
    };
}
