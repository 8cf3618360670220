#pragma once
// "TarvoEngine.Animator": the trigger setters the level scripts call. Their
// native side comes with the animator module; until it registers them they
// raise MissingMethodException.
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
    };
}

class ScriptRegistration;

void RegisterAnimatorScriptClasses(ScriptRegistration& r);
