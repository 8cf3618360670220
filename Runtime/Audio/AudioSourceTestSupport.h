#pragma once
// For tests: a started audio manager (manual-step output), a clip with a
// loaded sound of its own, a source on an active GameObject and a listener
// on another.
#include <chrono>
#include <string>
#include <thread>
#include "Runtime/Audio/AudioClipTestSupport.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManagerTestSupport.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"

class AudioSourceScene
{
public:
    AudioSourceScene()
    {
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        sourceObject = objects.MakeGameObject("Source");
        source = objects.AddComponent<AudioSource>(*sourceObject);
        source->Reset();
        source->SetPlayOnAwake(false);
        listenerObject = objects.MakeGameObject("Listener");
        listener = objects.AddComponent<AudioListener>(*listenerObject);
    }

    // A clip whose sound is a mono WAV file of that many frames, loaded.
    AudioClip& MakeClip(ScopedClip& clip, size_t frames = 48000)
    {
        const std::string path = folder / ("clip" + std::to_string(m_Clips++) + ".wav");
        clip->m_Resource.m_Source = path.c_str();
        clip->m_Resource.m_Size = WriteMonoWav(path, frames, 0x20);
        clip->m_Sound = manager->GetSoundManager()->GetHandle(clip->m_Resource, 0, clip->CalculateMode(), clip->CalculateHandleFlags(), clip.clip, false);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (clip->GetLoadState() != SoundHandle::kLoadStateLoaded && std::chrono::steady_clock::now() < end)
        {
            manager->Update();
            manager->GetSoundManager()->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return *clip.clip;
    }

    void Activate(GameObject& gameObject) { gameObject.Activate(); }
    // The listener and the source active, the source's clip a loaded one.
    AudioSource& ActivateWithClip()
    {
        Activate(*listenerObject);
        Activate(*sourceObject);
        MakeClip(clip);
        source->SetAudioClip(clip.clip);
        return *source;
    }
    // Plays at once: the main channel once the update started it.
    SoundChannelInstance* PlayNow()
    {
        source->Play();
        Update();
        return source->GetMainChannel().GetInstance();
    }
    // One audio update: scheduled sources start, listeners and sources move.
    void Update()
    {
        manager->Update();
        manager->GetSoundManager()->Update();
    }

    TemporaryFolder folder;
    ScopedAudioManager manager;
    TestGameObjects objects;
    GameObject* sourceObject;
    AudioSource* source;
    GameObject* listenerObject;
    AudioListener* listener;
    ScopedClip clip;

private:
    int m_Clips = 0;
};
