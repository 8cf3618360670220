/*
 * Logs one line per update about the persistent music player, led by the frame number. The player,
 * its source and the clip are looked up afresh each time, so a change of any of them shows in the
 * next line.
 */
#include "Tests/PlayerTestBuild/MusicProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/Settings/MusicPlayer.h"

namespace PlayerTests
{
void MusicProbe::Update()
{
    const std::string line = "music " + std::to_string(TarvoEngine::Time::get_frameCount());
    Ref<TarvoGame::MusicPlayer> player = TarvoGame::MusicPlayer::get_Instance();
    if (player == nullptr)
    {
        LogLine(line + " none");
        return;
    }
    Ref<TarvoEngine::AudioSource> source = player->GetComponent<TarvoEngine::AudioSource>();
    Ref<TarvoEngine::AudioClip> clip = source->get_clip();
    // A source without a clip still reports its play state, as in "music 12 OBJECT none stopped".
    LogLine(line + " " + ScriptStringToUTF8(player->get_gameObject()->get_name()).c_str() + " " + (clip != nullptr ? ScriptStringToUTF8(clip->get_name()).c_str() : "none") +
        (source->get_isPlaying() ? " playing" : " stopped"));
}

void RegisterMusicProbe(ScriptRegistration& r) { r.Class<MusicProbe>(kNamespace, "MusicProbe").MessageMethods(); }
}
