/*
 * Plays one random clip per explosion, from the near or the far set by the main camera's distance.
 * Update keeps the pitch in step with the game and calls Explode again when a delay runs out.
 */
#include "Scripts/Game/Effects/BlastActionParts.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // Update uses the source every frame, so it is made on waking.
    void BlastSound::Awake() { audioSource = get_gameObject()->AddComponent<AudioSource>(); }

    // The blast slows down and speeds up with the game.
    void BlastSound::Update()
    {
        audioSource->set_pitch(Time::get_timeScale());
        if (BlastDelay::CountDown(delayPending, delayRemaining))
            Explode();
    }

    // The sound plays whether or not the part is active.
    void BlastSound::Explode()
    {
        // The detail is checked first, so a part below its minimum starts no delay.
        if (minDetail > detail || !BlastDelay::Request(*this, delayPending, delayRemaining))
            return;
        // Without a main camera the listener counts as far away.
        Ref<Camera> camera = Camera::get_main();
        const bool near = camera && Vector3::Distance(camera->get_transform()->get_position(), get_transform()->get_position()) < nearDistance;
        Ref<Array<Ref<AudioClip>>> clips = near ? nearClips : farClips;
        if (clips && clips->GetLength() > 0)
        {
            const int32_t last = clips->GetLength() - 1;
            // The random value can be exactly 1: with 3 clips that gives 3, which is held to the
            // last index, 2.
            clipIndex = std::min(ScriptArithmetic::FloatToInteger<int32_t>(Random::get_value() * float(clips->GetLength())), last);
            audioSource->PlayOneShot(clips->Get(clipIndex));
        }
        // Cleared even when there was no clip to play; otherwise a finished delay would fire again
        // every frame.
        BlastDelay::Clear(delayPending, delayRemaining);
    }
}
