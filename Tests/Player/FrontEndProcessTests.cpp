// The front end's scenes in the shipped player: each starts and runs
// without an error as the first scene of a build.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Scripts/Game/GameTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameLevelData.h"

namespace
{
// The build's scene paths in order, for the build settings.
std::vector<core::string> s_FrontEndOrder;

void ConfigureFrontEndBuild(Object& manager)
{
    ConfigureGameManager(manager);
    if (BuildSettings* build = dynamic_cast<BuildSettings*>(&manager))
        build->scenes.assign(s_FrontEndOrder.begin(), s_FrontEndOrder.end());
}

struct FrontEndScene
{
    const char* name;
    ScriptedLevel (*make)();
};

const FrontEndScene kFrontEndScenes[] = { { GameTexts::kMenuSceneName, &GameMenuScene }, { GameTexts::kLevelSelectSceneName, &GameLevelSelectScene },
    { GameTexts::kProgressionSceneName, &GameProgressionScene }, { GameTexts::kStatisticsSceneName, &GameStatisticsScene } };

// The front end's scenes with the one of the index first.
ScriptedBuild FrontEndBuild(size_t first)
{
    ScriptedBuild build;
    build.configureManager = &ConfigureFrontEndBuild;
    s_FrontEndOrder.clear();
    for (size_t k = 0; k < 4; ++k)
    {
        const FrontEndScene& scene = kFrontEndScenes[(first + k) % 4];
        build.scenes.push_back(scene.make());
        s_FrontEndOrder.push_back(FormatString("Assets/Scenes/%s.tarvo", scene.name));
    }
    return build;
}
}

TEST(FrontEndProcess, EveryFrontEndSceneStartsAndRunsWithoutAnError)
{
    for (size_t first = 0; first < 4; ++first)
    {
        SCOPED_TRACE(kFrontEndScenes[first].name);
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), FrontEndBuild(first)));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER, 12);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_TRUE(OnlyToleratedErrors(run.output)) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Exception")) << run.output;
        const std::vector<std::string> closing = LinesStartingWith(run.output, "Run ended ");
        ASSERT_EQ(1u, closing.size()) << run.output;
        EXPECT_EQ(std::string(" s, level 0 \"") + kFrontEndScenes[first].name + "\" loaded", closing[0].substr(closing[0].find(" s, "))) << closing[0];
    }
}
