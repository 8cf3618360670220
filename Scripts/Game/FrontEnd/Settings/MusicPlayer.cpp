/*
 * Awake takes one of two paths: a player that finds no other registers itself in the static
 * Instance and starts its source, while a later one passes its clip on and goes. MusicToggle is
 * independent of this and works on the source it is given.
 */
#include "Scripts/Game/FrontEnd/Settings/MusicPlayer.h"

#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // The input manager's code of the S key.
        constexpr KeyCode kToggleKey = static_cast<KeyCode>('s');
    }

    void MusicPlayer::Awake()
    {
        Ref<AudioSource> own = GetComponent<AudioSource>();
        Ref<MusicPlayer> registered = Instance.Get();
        // A destroyed player tests as false here, so the next one to wake can register.
        if (registered && registered != RefTo(this))
        {
            own->Stop();
            Ref<AudioSource> playing = registered->GetComponent<AudioSource>();
            if (playing->get_clip() != own->get_clip())
            {
                playing->set_clip(own->get_clip());
                playing->set_volume(own->get_volume());
                playing->Play();
            }
            // Destroy takes effect at the end of the frame; the return keeps this doomed player
            // from becoming Instance.
            Object::Destroy(get_gameObject());
            return;
        }
        Instance = RefTo(this);
        own->Play();
        Object::DontDestroyOnLoad(get_gameObject());
    }

    void MusicToggle::Start()
    {
        musicSource->set_clip(firstClip);
        musicSource->Play();
    }

    void MusicToggle::Update()
    {
        if (!Input::GetKeyDown(kToggleKey))
            return;
        musicSource->set_clip(musicSource->get_clip() == firstClip ? secondClip : firstClip);
        musicSource->Play();
    }
}
