/*
 * Builds the closing line from two pieces, a head with frames and game time and a tail for the
 * active level. It only reads the managers, and a missing one yields zeros or the "no level
 * loaded" tail.
 */
#include "Runtime/PlayerRuntime/Startup/PlayerRunSummary.h"

#include <cinttypes>
#include <cstdio>
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Player/Time/TimeManager.h"

static const char* SceneStateName(TarvoScene::State state)
{
    switch (state)
    {
        case TarvoScene::kNotLoaded: return "not loaded";
        case TarvoScene::kLoading: return "loading";
        case TarvoScene::kLoaded: return "loaded";
        case TarvoScene::kUnloading: return "unloading";
    }
    // Reached for a value outside the four named states, so the function returns text in any case.
    return "in an unknown state";
}

core::string DescribePlayerRun()
{
    const TimeManager* time = GetTimeManager();
    const int32_t frames = time != nullptr ? time->GetFrameCount() : 0;
    const double gameTime = time != nullptr ? time->GetCurTime() : 0.0;
    char head[96];
    // With 120 frames and 2.5 s this gives "Run ended after 120 frames, game time 2.500 s, ";
    // snprintf cuts an overlong time instead of overrunning the buffer.
    snprintf(head, sizeof(head), "Run ended after %" PRId32 " frames, game time %.3f s, ", frames, gameTime);
    core::string line(head);
    RuntimeSceneManager* scenes = GetRuntimeSceneManager();
    const TarvoScene* scene = scenes != nullptr ? scenes->GetActiveScene() : nullptr;
    // A level whose files could not be read is not running.
    if (scene == nullptr || !scene->AreFilesRead())
        return line + "no level loaded";
    char index[32];
    // Even the longest 32-bit index fits in here. The scene's name is appended as a string, so its
    // length has no limit from this buffer.
    snprintf(index, sizeof(index), "level %" PRId32 " \"", scene->GetBuildIndex());
    return line + index + scene->GetName() + "\" " + SceneStateName(scene->GetState());
}
