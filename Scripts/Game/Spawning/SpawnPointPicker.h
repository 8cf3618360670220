#pragma once
// "TarvoGame.SpawnPointPicker": picks one of four anchors when it wakes,
// moves its object there scattered by up to scatterRadius in x and y, and
// shows that anchor's marker the first time a spawner asks.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class SpawnPointPicker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SpawnPointPicker, TarvoEngine::MonoBehaviour, "SpawnPointPicker", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kAnchorCount = 4;

        void Awake();
        void Start();
        // The chosen anchor's marker, once; a choice outside 1-4 shows none.
        void SpawnMarker();

        int32_t choice = 1;
        Ref<TarvoEngine::Transform> anchor1;
        Ref<TarvoEngine::Transform> anchor2;
        Ref<TarvoEngine::Transform> anchor3;
        Ref<TarvoEngine::Transform> anchor4;
        Ref<TarvoEngine::GameObject> marker1;
        Ref<TarvoEngine::GameObject> marker2;
        Ref<TarvoEngine::GameObject> marker3;
        Ref<TarvoEngine::GameObject> marker4;
        bool markerSpawned = false;
        float scatterRadius = 0.0f;

    private:
        // Anchor and marker 1-4; none for any other number.
        Ref<TarvoEngine::Transform> Anchor(int32_t number) const;
        Ref<TarvoEngine::GameObject> Marker(int32_t number) const;
        float Scatter(float centre) const;
    };
}
