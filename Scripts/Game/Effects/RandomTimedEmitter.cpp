/*
 * Start draws a start and a stop time once and switches the emitter off; Update then compares the
 * clock with both on each frame, the stop time having the last word.
 */
#include "Scripts/Game/Effects/RandomTimedEmitter.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void RandomTimedEmitter::Start()
    {
        emitter = GetComponent<ParticleEmitter>();
        if (!emitter)
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kTimedEmitterMissingLogFormat), get_gameObject()->get_name()));
            // Keeps Update from running with no emitter.
            set_enabled(false);
            return;
        }
        // Read before the emitter is switched off, as Update restores it: an emitter authored as
        // off never comes on.
        emitWhenStarted = emitter->get_emit();
        emitter->set_emit(false);
        const float now = Time::get_time();
        // A point between the two bounds: with both at 0 it is now, so the next later frame starts
        // the emitter.
        startTime = now + startDelayMin + Random::get_value() * (startDelayMax - startDelayMin);
        stopTime = now + stopDelayMin + Random::get_value() * (stopDelayMax - stopDelayMin);
        if (Ref<Renderer> renderer = GetComponent<Renderer>())
            renderer->set_material(Random::get_value() > 0.5f ? materialA : materialB);
    }

    void RandomTimedEmitter::Update()
    {
        const float now = Time::get_time();
        if (now > startTime)
            emitter->set_emit(emitWhenStarted);
        // Past its stop time the emitter stays off, started or not.
        if (now > stopTime)
            emitter->set_emit(false);
    }
}
