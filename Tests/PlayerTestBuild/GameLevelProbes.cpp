#include "Tests/PlayerTestBuild/GameLevelProbes.h"

#include <charconv>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"

namespace PlayerTests
{
namespace
{
    std::string Number(float value)
    {
        char text[32];
        const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
        return std::string(text, end.ptr);
    }

    void Log(const std::string& line) { TarvoEngine::Debug::Log(String::NewFromUTF8(line.c_str())); }

    void LogKey(const Ref<String>& key)
    {
        Log("statistics " + std::string(ScriptStringToUTF8(key).c_str()) + " " + std::to_string(TarvoEngine::PlayerPrefs::GetInt(key)));
    }
}

void PathProbe::Start()
{
    using TarvoGame::TilePathService;
    for (int32_t i = 0; points != nullptr && i < points->GetLength(); ++i)
    {
        const TarvoEngine::Vector3 point = (*points)[i];
        Log("blocked " + Number(point.x) + " " + Number(point.y) + " " + (TilePathService::IsBlockedAtStatic(point) ? "1" : "0"));
    }
    Ref<List<TarvoEngine::Vector3>> path = New<List<TarvoEngine::Vector3>>();
    if (!TilePathService::FindPathStatic(path, from, to))
        path->Clear();
    Log("path " + std::to_string(path->get_Count()));
    for (const TarvoEngine::Vector3& position : *path)
        Log("path " + Number(position.x) + " " + Number(position.y));
}

void StatisticsProbe::Start()
{
    using namespace TarvoGame;
    LogKey(String::NewFromUTF8(GameTexts::kHighestLevelKey));
    LogKey(LevelProgress::LevelCompletedKey(levelNumber));
    LogKey(String::NewFromUTF8(GameTexts::kLifetimeKillsKey));
    LogKey(String::NewFromUTF8(GameTexts::kLifetimeFreedPrisonersKey));
    for (int32_t counter = 0; counter < LevelManager::kCounterCount; ++counter)
        LogKey(LevelProgress::LifetimeCounterKey(counter));
    TarvoEngine::Application::Quit();
}

void RegisterGameLevelProbes(ScriptRegistration& r)
{
    r.Class<PathProbe>(kNamespace, "PathProbe")
        .MessageMethods()
        .TARVO_FIELD(PathProbe, points, kFieldPublic)
        .TARVO_FIELD(PathProbe, from, kFieldPublic)
        .TARVO_FIELD(PathProbe, to, kFieldPublic);
    r.Class<StatisticsProbe>(kNamespace, "StatisticsProbe").MessageMethods().TARVO_FIELD(StatisticsProbe, levelNumber, kFieldPublic);
}
}
