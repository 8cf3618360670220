/*
 * Polls for a named object in each Update and asks for the scene load once it is found.
 */
#include "Tests/PlayerTestBuild/SceneSwitchProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
void SceneSwitchProbe::Update()
{
    if (switched || waitFor == nullptr || TarvoEngine::GameObject::Find(waitFor) == nullptr)
        return;
    // Set before the load is asked for, so that later Updates, which may still find the object, do
    // not ask again.
    switched = true;
    LogLine("switching " + std::to_string(TarvoEngine::Time::get_frameCount()));
    TarvoEngine::SceneManagement::SceneManager::LoadScene(sceneIndex);
}

void RegisterSceneSwitchProbe(ScriptRegistration& r)
{
    r.Class<SceneSwitchProbe>(kNamespace, "SceneSwitchProbe")
        .TARVO_FIELD(SceneSwitchProbe, waitFor, kFieldPublic)
        .TARVO_FIELD(SceneSwitchProbe, sceneIndex, kFieldPublic)
        .MessageMethods();
}
}
