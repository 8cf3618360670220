#pragma once
// "TarvoGame.MusicPlayer": background music that survives scene loads. The
// first scene's player stays for the run; a later scene's player hands its
// clip and volume over when its clip differs (the music restarts with it)
// or leaves the music alone when the clip is the same, and removes itself.
// "TarvoGame.MusicToggle" switches a source between two clips on S.
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class AudioClip;
    class AudioSource;
}

namespace TarvoGame
{
    class MusicPlayer : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MusicPlayer, TarvoEngine::MonoBehaviour, "MusicPlayer", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static Ref<MusicPlayer> get_Instance() { return Instance.Get(); }

        void Awake();
        void Start() {}

        static inline StaticRef<MusicPlayer> Instance;
    };

    class MusicToggle : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MusicToggle, TarvoEngine::MonoBehaviour, "MusicToggle", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        Ref<TarvoEngine::AudioSource> musicSource;
        Ref<TarvoEngine::AudioClip> firstClip;
        Ref<TarvoEngine::AudioClip> secondClip;
    };
}
