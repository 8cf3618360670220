#pragma once
// Radial bursts: a centre effect at the spawner, then a ring of copies of a
// second prefab, the pivot turned about its local z axis by an equal share
// of `spreadAngle` before each copy, with a random sound per copy.
// `RadialBurstSpawner` makes the whole ring in its start frame;
// `TimedRadialBurstSpawner` waits `copyDelay` seconds after each copy.
// With `destroyAfter` the spawner goes once its ring is out.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class AudioClip;
}

namespace TarvoGame
{
    class RadialBurstSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RadialBurstSpawner, TarvoEngine::MonoBehaviour, "RadialBurstSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::Transform> pivot;
        Ref<Array<Ref<TarvoEngine::AudioClip>>> clips;
        int32_t ringCount = 0;
        int32_t minCount = 8;
        int32_t maxCount = 8;
        float spreadAngle = 0.0f;
        bool ringFromPool = false;
        Ref<TarvoEngine::Object> ringPrefab;
        bool destroyAfter = true;
        bool centerFromPool = false;
        Ref<TarvoEngine::GameObject> centerPrefab;
    };

    class TimedRadialBurstSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TimedRadialBurstSpawner, TarvoEngine::MonoBehaviour, "TimedRadialBurstSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        Ref<IEnumerator> Start();

        Ref<TarvoEngine::Transform> pivot;
        Ref<Array<Ref<TarvoEngine::AudioClip>>> clips;
        int32_t ringCount = 0;
        int32_t minCount = 8;
        int32_t maxCount = 8;
        float spreadAngle = 0.0f;
        float copyDelay = 0.001f;
        Ref<TarvoEngine::Object> ringPrefab;
        bool destroyAfter = true;
        bool centerFromPool = false;
        Ref<TarvoEngine::GameObject> centerPrefab;
    };
}
