#pragma once
// "TarvoGame.BlastPart": the base of every piece of an explosion. It holds
// the part's authored ("base") values and the effective ones the composer
// derives from them, and fires in Explode. BlastDelay is the delayed
// explosion several kinds share: a random wait between the composer's call
// and the real explosion, counted down in the frame update.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class Blast;

    class BlastPart : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BlastPart, TarvoEngine::MonoBehaviour, "BlastPart", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Fires the part.
        virtual void Explode() {}
        // Builds the part's children; the composer runs it once, before the
        // first explosion.
        virtual void Init() {}
        // The effective values become the base values.
        void SetStartValues();
        // The composer on the part's own object, found by its type name;
        // none when there is none.
        Ref<Blast> GetBlast();

        bool active = true;
        bool followsComposer = true;
        float baseSize = 1.0f;
        float size = 1.0f;
        float delayMin = 0.0f;
        float delayMax = 0.0f;
        float baseDuration = 2.0f;
        float duration = 2.0f;
        float timeScale = 1.0f;
        float baseDetail = 1.0f;
        float detail = 1.0f;
        TarvoEngine::Color baseColor = TarvoEngine::Color(1, 1, 1, 1);
        TarvoEngine::Color color = TarvoEngine::Color(1, 1, 1, 1);
        TarvoEngine::Vector3 baseOffset;
        TarvoEngine::Vector3 offset;
        TarvoEngine::Vector3 baseForce;
        TarvoEngine::Vector3 force;
        TarvoEngine::Vector3 baseVelocity;
        TarvoEngine::Vector3 velocity;
        float minDetail = 0.0f;
    };

    // A velocity bent by an upward bias u (the sparks' and the spray's):
    // (vx / ln u, vy ln u, vz / ln u) for u > 0; unchanged for u not above
    // 0, and at u = 1, where ln u is 0 and the bend would divide by zero.
    TarvoEngine::Vector3 BendUpward(TarvoEngine::Vector3 velocity, float upwardBias);

    namespace BlastDelay
    {
        // An explosion request: true when it happens now. A pending delay
        // goes on; otherwise a new one is drawn from the part's range and,
        // when positive, left pending.
        bool Request(const BlastPart& part, bool& pending, float& remaining);
        // The frame's countdown: true when a pending delay has run out and
        // the part explodes again.
        bool CountDown(bool pending, float& remaining);
        void Clear(bool& pending, float& remaining);
    }
}
