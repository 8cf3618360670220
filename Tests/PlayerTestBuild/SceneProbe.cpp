/*
 * Writes a scene's state to the test log as it runs. Start logs the active scene and enters the
 * loading state; each LateUpdate then settles whether the scene runs and hands the frame number to
 * the steps for sights, analytics, changes and sliders before it looks at health, XP and kills.
 * Screen points are written in each frame that has them, and analytics by how far the client's
 * list was read; the other values are written only when they differ from the last one logged.
 * Values remembered in members begin anew with each probe, while the static ones carry over from
 * scene to scene.
 */
#include "Tests/PlayerTestBuild/SceneProbe.h"

#include <algorithm>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/StatCounters.h"
#include "Scripts/UI/Controls/Slider.h"

namespace PlayerTests
{
namespace
{
// The depth that WorldToScreenPoint returns in z is left out. Each number has six decimals, so
// 12.5 becomes "12.500000".
std::string ScreenPoint(const Ref<TarvoEngine::Camera>& camera, const Ref<TarvoEngine::Transform>& transform)
{
    const TarvoEngine::Vector3 screen = camera->WorldToScreenPoint(transform->get_position());
    return std::to_string(screen.x) + " " + std::to_string(screen.y);
}
}

void SceneProbe::Start()
{
    // SceneLoading is false until a probe has started, so without one no frame counts as loading.
    started = true;
    startFrame = TarvoEngine::Time::get_frameCount();
    const int32_t index = TarvoEngine::SceneManagement::SceneManager::GetActiveScene().get_buildIndex();
    LogLine("scene " + std::to_string(startFrame) + " " + std::to_string(index));
    // On the first load running is already false and no "loading" line appears; one does if the
    // scene before was still marked running.
    MarkRunning(startFrame, false);
}

void SceneProbe::MarkRunning(int32_t frame, bool now)
{
    if (now == running)
        return;
    running = now;
    LogLine(std::string(now ? "running " : "loading ") + std::to_string(frame));
}

void SceneProbe::LateUpdate()
{
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    // Late in the frame, after the updates that may ask for a load: the
    // cameras draw the running scene unless this is its first frame or a
    // load is coming.
    MarkRunning(frame, frame != startFrame && !GetPreloadManager().IsLoadingOrQueued());
    LogSights(frame);
    LogAnalytics(frame);
    LogChanges(frame);
    LogSliders(frame);
    // loggedHealth outlasts frames without a player, so a player that comes back with the same
    // health writes no new line.
    if (const Ref<TarvoGame::Player> player = TarvoGame::Player::get_Instance(); player != nullptr && player->get_Health() != loggedHealth)
    {
        loggedHealth = player->get_Health();
        LogLine("health " + std::to_string(frame) + " " + std::to_string(loggedHealth));
    }
    const Ref<Array<int32_t>> counters = TarvoGame::LevelManager::GetStatCounters();
    if (counters == nullptr || counters->GetLength() <= TarvoGame::StatCounters::kXp)
        return;
    const int32_t xp = (*counters)[TarvoGame::StatCounters::kXp];
    // loggedXp starts at -1, so a counter of 0 is still written at first: 0, 0, 5 over three
    // frames gives lines for the first and the third.
    if (xp != loggedXp)
        LogLine("xp " + std::to_string(frame) + " " + std::to_string(xp));
    loggedXp = xp;
    const int32_t kills = (*counters)[TarvoGame::StatCounters::kKills];
    if (kills != loggedKills)
        LogLine("kills " + std::to_string(frame) + " " + std::to_string(kills));
    loggedKills = kills;
}

void SceneProbe::LogChanges(int32_t frame)
{
    const std::string at = " " + std::to_string(frame) + " ";
    // The floats are compared exactly, so the least change in frame time writes a line.
    if (const float frameTime = TarvoEngine::Time::get_unscaledDeltaTime(); frameTime != loggedFrameTime)
    {
        loggedFrameTime = frameTime;
        LogLine("frame time" + at + std::to_string(frameTime));
    }
    if (const float scale = TarvoEngine::Time::get_timeScale(); scale != loggedTimeScale)
    {
        loggedTimeScale = scale;
        LogLine("timescale" + at + std::to_string(scale));
    }
    // Both edges are remembered but only the rise is written: false, true, true, false, true gives
    // two lines. If the fall were not stored, the next time the goal is reached would go unlogged.
    if (TarvoGame::LevelManager::goalReached != loggedGoal)
    {
        loggedGoal = TarvoGame::LevelManager::goalReached;
        if (loggedGoal)
            LogLine("goal " + std::to_string(frame));
    }
}

void SceneProbe::LogSliders(int32_t frame)
{
    const int32_t count = sliders != nullptr ? sliders->GetLength() : 0;
    // The remembered values go by index into sliders, so a list of another length starts them all
    // over. A null list counts as length 0.
    if (loggedSliders == nullptr || loggedSliders->GetLength() != count)
    {
        // The filler lies far below ordinary slider values, so that the first reading of each
        // slider counts as a change.
        loggedSliders = Array<float>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*loggedSliders)[i] = -1.0e9f;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const Ref<String>& name = (*sliders)[i];
        const Ref<TarvoEngine::GameObject> object = name != nullptr ? TarvoEngine::GameObject::Find(name) : Ref<TarvoEngine::GameObject>();
        const Ref<TarvoUI::Slider> slider = object != nullptr ? object->GetComponent<TarvoUI::Slider>() : Ref<TarvoUI::Slider>();
        // A null name, an object not found and an object without a Slider all arrive here as null.
        // The remembered value stays, so a slider that returns unchanged is not written again.
        // Past this check name cannot be null.
        if (slider == nullptr || slider->get_value() == (*loggedSliders)[i])
            continue;
        (*loggedSliders)[i] = slider->get_value();
        LogLine("slider " + std::to_string(frame) + " " + name->ToUTF8().c_str() + " " + std::to_string((*loggedSliders)[i]));
    }
}

void SceneProbe::LogSights(int32_t frame)
{
    const Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main();
    if (camera == nullptr)
        return;
    const std::string at = " " + std::to_string(frame) + " ";
    if (const Ref<TarvoGame::Player> player = TarvoGame::Player::get_Instance(); player != nullptr)
    {
        const Ref<TarvoEngine::SpriteRenderer> body = player->GetComponentInChildren<TarvoEngine::SpriteRenderer>();
        const Ref<TarvoEngine::Sprite> sprite = body != nullptr ? body->get_sprite() : Ref<TarvoEngine::Sprite>();
        if (sprite != nullptr)
            LogLine("player" + at + ScreenPoint(camera, body->get_transform()) + " " + sprite->get_name()->ToUTF8().c_str());
        // The flash is looked at apart from the body's sprite, so either line can appear without
        // the other.
        if (const Ref<TarvoEngine::ParticleSystem> flash = player->muzzleFlash; flash != nullptr)
            LogLine("muzzle" + at + ScreenPoint(camera, flash->get_transform()));
    }
    if (const Ref<TarvoEngine::GameObject> object = blast != nullptr ? TarvoEngine::GameObject::Find(blast) : Ref<TarvoEngine::GameObject>(); object != nullptr)
        LogLine("blast" + at + ScreenPoint(camera, object->get_transform()));
}

// The records wait in the client's list in the order they were handed to
// it; a custom event's record is of the type ".custom." and names the event
// as its "name".
void SceneProbe::LogAnalytics(int32_t frame)
{
    TarvoEngine::Connect::TarvoConnectClient* client = TarvoEngine::Connect::FindTarvoConnectClient();
    if (client == nullptr)
        return;
    if (client->GetState() != loggedState)
    {
        loggedState = client->GetState();
        LogLine("connect " + std::to_string(frame) + " " + std::to_string(loggedState));
    }
    const std::vector<core::string> records = client->GetPendingTexts();
    // Reading resumes where the last call stopped. If the list has shrunk, say from 5 records to
    // 2, the loop starts at 2 and writes nothing, and the count below drops to 2.
    for (size_t i = std::min(loggedRecords, records.size()); i < records.size(); ++i)
    {
        const std::string text = records[i].c_str();
        const size_t name = text.find("\"name\":\"");
        if (text.find(".custom.") == std::string::npos || name == std::string::npos)
            continue;
        // The searched key with its quotes and colon is 8 characters long. With the key found at
        // 20 and the value level_up, begin is 28, the closing quote is at 36 and 8 characters are
        // taken.
        const size_t begin = name + 8;
        LogLine("analytics " + std::to_string(frame) + " " + text.substr(begin, text.find('"', begin) - begin));
    }
    loggedRecords = records.size();
}

void RegisterSceneProbe(ScriptRegistration& r)
{
    r.Class<SceneProbe>(kNamespace, "SceneProbe").MessageMethods().TARVO_FIELD(SceneProbe, blast, kFieldPublic).TARVO_FIELD(SceneProbe, sliders, kFieldPublic);
}
}
