#include "tools/DataBuilder/GameLevelBanner.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Game/Scene/LevelComponents.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudLabels.h"

namespace GameLevelBannerParts
{
const char kTriggerClass[] = "TarvoGame.LevelCompleteTrigger";

struct BannerAssets
{
    SampleObjects objects;
    GameActorAnimator animator;
};

bool FillBanner(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::LevelCompleteTrigger> trigger = BehaviourOf<TarvoGame::LevelCompleteTrigger>(contents, kGameHudMessagePanelName, kTriggerClass);
    if (trigger == nullptr)
        return false;
    trigger->animator = ComponentOf<TarvoEngine::Animator>(contents, kGameHudMessagePanelName, TypeRecords::Animator);
    return trigger->animator != nullptr;
}
}

void AddGameLevelBanner(ScriptedLevel& level)
{
    using namespace GameLevelBannerParts;
    std::shared_ptr<BannerAssets> assets = std::make_shared<BannerAssets>();
    if (!MakeGameBannerAnimator(assets->objects, assets->animator))
        ErrorString("Sample data: the banner's animator could not be made.");
    level.components.push_back({ kGameHudMessagePanelName, &TypeRecords::Animator, GameAnimatorSetUp(assets->animator.controller, Animator::kCullingAlwaysAnimate) });
    level.behaviours.push_back({ kGameHudMessagePanelName, kTriggerClass, true });
    level.assets.insert(level.assets.end(), assets->animator.assets.begin(), assets->animator.assets.end());
    const auto fill = level.fill;
    level.fill = [fill, assets](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillBanner(contents); };
}
