#pragma once
// "TarvoEngine.Animator": the parameter setters the game scripts call and
// the parameter-name hash. The setters' native side comes with the animator
// module; until it registers them they raise MissingMethodException. The
// hash needs no animator and is bound with the engine's internal calls.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Animator : public Behaviour
    {
        TARVO_CLASS_NAMED(Animator, Behaviour, "Animator", "TarvoEngine", kEngineImage)
    public:
        // The id is the hash of the name.
        void SetTrigger(const Ref<String>& name);
        void SetTrigger(int32_t id);
        void SetBool(int32_t id, bool value);
        // The id of a parameter name: the CRC-32 of its UTF-8 bytes up to
        // the first NUL; 0 for null.
        static int32_t StringToHash(const Ref<String>& name);
    };

    enum class PlayMode : int32_t
    {
        StopSameLayer = 0,
        StopAll = 4
    };

    // The legacy animation component: its cross-fade, native side as the
    // animator's setters.
    class Animation : public Behaviour
    {
        TARVO_CLASS_NAMED(Animation, Behaviour, "Animation", "TarvoEngine", kEngineImage)
    public:
        static constexpr float kDefaultCrossFadeSeconds = 0.3f;
        // Over 0.3 s, stopping the other clips of its layer.
        void CrossFade(const Ref<String>& clipName);
        void CrossFade(const Ref<String>& clipName, float fadeLength, PlayMode mode);
    };
}

class ScriptRegistration;

void RegisterAnimatorScriptClasses(ScriptRegistration& r);
