// The game level's global managers, read back from the bytes the builder
// writes: the game's tags and layer names resolve, physics has no gravity
// and lets dead pieces hit walls only, the fixed step is 0.02 s and the
// build lists the level before its follow-up scene.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestSupport.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/GameLevelData.h"

namespace
{
using GameLevelManagers = SerializedFileFixture;

TEST_F(GameLevelManagers, TheGamesTagsLayersPhysicsStepAndScenesAreWritten)
{
    SampleObjects objects;
    SampleScripts scripts;
    ASSERT_TRUE(MakeGameLevelScripts(objects, scripts));
    ASSERT_EQ(kGameLevelClassCount, scripts.scripts.size());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(WriteGameGlobalManagers(scripts, nullptr, bytes));
    ASSERT_EQ(kSerializedFileOpened, Open(bytes));
    // Each manager is stored under its slot + 1.
    TagManager* tags = Make<TagManager>();
    PhysicsManager* physics = Make<PhysicsManager>();
    TimeManager* time = Make<TimeManager>();
    BuildSettings* build = Make<BuildSettings>();
    file->ReadObject(3, 1, true, nullptr, nullptr, *tags);
    file->ReadObject(8, 1, true, nullptr, nullptr, *time);
    file->ReadObject(10, 1, true, nullptr, nullptr, *physics);
    file->ReadObject(11, 1, true, nullptr, nullptr, *build);

    for (const char* tag : { GameTexts::kEnemyTag, GameTexts::kUnarmedEnemyTag, GameTexts::kSidekickTag, GameTexts::kNeutralAttackerTag,
             GameTexts::kDamageZoneAttackerTag, GameTexts::kFlashExemptTag, GameTexts::kDamagerTag, GameTexts::kPlayerTag, GameTexts::kMainCameraTag })
        EXPECT_NE(0xFFFFFFFFu, tags->TagNameToTag(core::string(tag))) << tag;
    EXPECT_EQ(kGameDeadPiecesLayer, tags->LayerNameToLayer(core::string(GameTexts::kDeadPiecesLayerName)));
    EXPECT_EQ(kGameFreedSidekickLayer, tags->LayerNameToLayer(core::string(GameTexts::kFreedSidekickLayerName)));
    EXPECT_EQ(kGamePrisonerLayer, tags->LayerNameToLayer(core::string(GameTexts::kPrisonerLayerName)));

    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), physics->m_Gravity);
    const struct
    {
        int32_t first, second;
        bool ignored;
    } pairs[] = {
        { kGameDeadPiecesLayer, kGameWallLayer, false },
        { kGameWallLayer, kGameDeadPiecesLayer, false },
        { kGameDeadPiecesLayer, kGameDeadPiecesLayer, true },
        { kGameDeadPiecesLayer, kGamePrisonerLayer, true },
        { kGameFreedSidekickLayer, kGameDeadPiecesLayer, true },
        { kGameFreedSidekickLayer, kGameWallLayer, false },
        { kGamePrisonerLayer, kGameFreedSidekickLayer, false },
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(pair.ignored, physics->GetIgnoreLayerCollision(pair.first, pair.second)) << pair.first << " with " << pair.second;

    EXPECT_FLOAT_EQ(0.02f, time->GetFixedDeltaTime());
    std::vector<std::string> scenes;
    for (const core::string& scene : build->scenes)
        scenes.push_back(scene.c_str());
    EXPECT_EQ((std::vector<std::string>{ kGameLevelScenePath, kGameFollowUpScenePath }), scenes);
}
}
