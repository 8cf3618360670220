/*
 * Walks the audio manager's list of playing sources and prints a line for each one that has a
 * transform and reports itself as playing, changing nothing.
 */
#include "Tests/PlayerTestBuild/AudioSourceProbe.h"

#include <cstdio>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

void ReportAudioSources(int frame)
{
    AudioManager* manager = GetAudioManagerPtr();
    const AudioListener* listener = manager != nullptr ? manager->GetListener() : nullptr;
    // Without a listener there is no point to measure distances from, so the frame prints nothing.
    if (listener == nullptr)
        return;
    // Read once before the loop, so all lines of a frame carry the same clock value.
    const unsigned long long clock = (unsigned long long)manager->GetDSPClock();
    for (SoundListNode<AudioSource>* node = manager->GetPlayingSources().GetFirst(); node != nullptr; node = node->GetNext())
    {
        const AudioSource& source = *node->GetOwner();
        const Transform* transform = source.GetGameObject() != nullptr ? source.GetGameObject()->FindTransform() : nullptr;
        // Being in the list is not enough: a source may lack an object or no longer play.
        if (transform == nullptr || !source.IsPlaying())
            continue;
        const AudioClip* clip = source.GetAudioClip();
        printf("audio source %s distance %.4f clock %llu frame %d clip %s\n", source.GetGameObject()->GetName(), Magnitude(transform->GetPosition() - listener->GetPosition()), clock,
            frame, clip != nullptr ? clip->GetName() : "none");
    }
    fflush(stdout);
}
