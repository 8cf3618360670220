#include "Tests/PlayerTestBuild/SceneProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"

namespace PlayerTests
{
void SceneProbe::Start()
{
    const int32_t index = TarvoEngine::SceneManagement::SceneManager::GetActiveScene().get_buildIndex();
    LogLine("scene " + std::to_string(TarvoEngine::Time::get_frameCount()) + " " + std::to_string(index));
}

void RegisterSceneProbe(ScriptRegistration& r) { r.Class<SceneProbe>(kNamespace, "SceneProbe").MessageMethods(); }
}
