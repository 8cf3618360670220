#pragma once
// Components that decide when their game object goes away: after a fixed
// or random time, once it has no children left, once it stands in a
// blocked tile, by chance; one removes another object, one keeps its object
// across scene loads, one hides its sprite, one only marks a prefab. Each
// acts at its start unless it says otherwise.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Goes after a delay drawn from [minDelay, maxDelay].
    class DestroyAfterRandomDelay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyAfterRandomDelay, TarvoEngine::MonoBehaviour, "DestroyAfterRandomDelay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minDelay = 3.0f;
        float maxDelay = 5.0f;
    };

    namespace Effects
    {
        // Goes `delay` seconds after its start (0: at the end of its first
        // frame). Kept apart from the actors' delayed destroyer of the same
        // name by its namespace.
        class DestroyAfterDelay : public TarvoEngine::MonoBehaviour
        {
            TARVO_CLASS_NAMED(DestroyAfterDelay, TarvoEngine::MonoBehaviour, "DestroyAfterDelay", GameTexts::kEffectsNamespace, KitTexts::kGameImage)
        public:
            void Start();

            float delay = 0.0f;
        };
    }

    // Goes after a lifetime drawn from [0, 5] seconds.
    class DestroyWithinFiveSeconds : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyWithinFiveSeconds, TarvoEngine::MonoBehaviour, "DestroyWithinFiveSeconds", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kLongestLifetime = 5.0f;

        void Start();

        float lifetime = 0.0f;
    };

    // Goes in the first frame its transform has no children.
    class DestroyWhenChildless : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyWhenChildless, TarvoEngine::MonoBehaviour, "DestroyWhenChildless", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // Every `checkInterval` seconds asks the tile paths whether its
    // position is blocked (or off the map) and goes when it is; the first
    // check comes at a random share of the interval, so that many of them
    // spread their checks.
    class DestroyWhenBlocked : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyWhenBlocked, TarvoEngine::MonoBehaviour, "DestroyWhenBlocked", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float lastCheck = 0.0f;
        float checkInterval = 0.5f;
    };

    // Destroys the first object carrying the remove tag, and logs it.
    class DestroyTaggedOnStart : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyTaggedOnStart, TarvoEngine::MonoBehaviour, "DestroyTaggedOnStart", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    // Destroys `target` after a delay drawn from [minDelay, maxDelay].
    class DestroyTargetAfterRandomDelay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyTargetAfterRandomDelay, TarvoEngine::MonoBehaviour, "DestroyTargetAfterRandomDelay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minDelay = 0.0f;
        float maxDelay = 0.0f;
        Ref<TarvoEngine::Object> target;
    };

    // Survives one start in `odds`: a draw of 1 … `odds` that is not
    // `odds` destroys the object.
    class RandomSurvival : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomSurvival, TarvoEngine::MonoBehaviour, "RandomSurvival", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        int32_t odds = 3;
    };

    // Goes after `lifetime` seconds; at its start shows `effect` a unit in
    // front of it for a second.
    class TimedSelfDestruct : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TimedSelfDestruct, TarvoEngine::MonoBehaviour, "TimedSelfDestruct", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kEffectLife = 1.0f;

        void Start();

        float lifetime = 0.0f;
        Ref<TarvoEngine::GameObject> effect;
    };

    class PersistAcrossScenes : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PersistAcrossScenes, TarvoEngine::MonoBehaviour, "PersistAcrossScenes", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
    };

    class HideSpriteOnStart : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HideSpriteOnStart, TarvoEngine::MonoBehaviour, "HideSpriteOnStart", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    // No behaviour: prefabs carry it as a marker.
    class EmptyMarker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EmptyMarker, TarvoEngine::MonoBehaviour, "EmptyMarker", GameTexts::kGameNamespace, KitTexts::kGameImage)
    };

    // Spawns a short-lived `prefab` a unit in front of it every 2.5 to 6.0
    // seconds (with the defaults) while it stands on a blocked tile that
    // does not carry tile flag 10.
    class TileGatedSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TileGatedSpawner, TarvoEngine::MonoBehaviour, "TileGatedSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kQuietTileFlag = 10;

        void Start();
        void Update();

        float nextBase = 0.0f;
        float extraDelay = 0.0f;
        float minInterval = 2.5f;
        float maxExtraDelay = 3.5f;
        Ref<TarvoEngine::GameObject> prefab;
        float spawnLife = 3.0f;
    };
}
