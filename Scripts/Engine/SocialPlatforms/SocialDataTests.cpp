/*
 * Checks the social data classes without a graphics device by replacing the native texture
 * creation with a function that records the requested size. One test makes objects through their
 * default constructors and compares fields and text forms with the fixed texts; the other passes
 * explicit values and checks that they come back unchanged. The expected strings spell out the
 * text formats, so a change to a format has to be made here too.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/SocialPlatforms/SocialData.h"
#include "Scripts/Engine/SocialPlatforms/SocialPlatformTexts.h"

namespace
{
using namespace TarvoEngine::SocialPlatforms;

// The size of the last texture the scripts made: no graphics here.
int32_t s_TextureWidth = 0;
int32_t s_TextureHeight = 0;

// Takes the parameters of the internal call it stands in for and keeps just the size; no native
// texture is made.
void RecordTexture(ScriptObject*, int32_t width, int32_t height, int32_t, bool, bool, ScriptIntPtr)
{
    s_TextureWidth = width;
    s_TextureHeight = height;
}

// Turns a null string into "(null)", so a failed comparison prints readable text instead of
// dereferencing null.
std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "(null)" : text->ToUTF8().c_str(); }

TEST(SocialData, NewObjectsStartFromTheirDefaults)
{
    // Has to come before the first UserProfile is made, since its default constructor creates a
    // Texture2D.
    OverrideInternalCall("TarvoEngine.Texture2D::Internal_Create", &RecordTexture);
    // Cleared so that the 32 x 32 checked below can only come from the profile made next.
    s_TextureWidth = s_TextureHeight = 0;
    const Ref<UserProfile> profile = New<UserProfile>();
    EXPECT_EQ(3, profile->get_state());
    EXPECT_FALSE(profile->get_isFriend());
    EXPECT_EQ(Texts::kDefaultUserID, Utf8(profile->get_id()));
    EXPECT_FALSE(profile->m_Image.IsNull());
    EXPECT_EQ(32, s_TextureWidth);
    EXPECT_EQ(32, s_TextureHeight);
    EXPECT_EQ("0 - Uninitialized - friend: False - state: 3", Utf8(profile->ToString()));

    const Ref<LocalUser> local = New<LocalUser>();
    EXPECT_FALSE(local->get_authenticated());
    EXPECT_EQ(0, local->m_Friends->GetLength());
    EXPECT_EQ(Texts::kDefaultUserName, Utf8(local->get_userName())); // its base part's defaults

    const Ref<Leaderboard> board = New<Leaderboard>();
    EXPECT_EQ(1, board->get_range().from);
    EXPECT_EQ(10, board->get_range().count);
    EXPECT_EQ(2, board->get_timeScope());
    EXPECT_EQ(0, board->get_userScope());
    EXPECT_EQ(0, board->m_LocalUserScore->get_value());
    // The local score has a leaderboard id and a value of 0 but no rank yet, hence -1.
    EXPECT_EQ(-1, board->m_LocalUserScore->m_Rank);
    EXPECT_EQ(Texts::kDefaultLeaderboard, Utf8(board->m_LocalUserScore->get_leaderboardID()));
    EXPECT_EQ(0, board->m_Scores->GetLength());
    EXPECT_EQ(0, board->GetUserFilter()->GetLength());
    // The "of 0" is the maximum range, which a new leaderboard leaves at 0 although its range asks
    // for 10 ranks.
    EXPECT_EQ("unnamed - unnamed - loading: False - ranks 1 + 10 of 0 - scores: 0 - user scope: 0 - time scope: 2 - filter: 0", Utf8(board->ToString()));

    const Ref<Achievement> achievement = New<Achievement>(String::NewFromUTF8("first-road"), 25.0);
    EXPECT_FALSE(achievement->get_completed());
    EXPECT_FALSE(achievement->get_hidden());
    EXPECT_EQ(0, achievement->get_lastReportedDate().get_Ticks()); // the minimum date
    EXPECT_EQ("first-road - 25% - completed: False - hidden: False - reported: 0001-01-01 00:00:00", Utf8(achievement->ToString()));
    EXPECT_EQ(Texts::kDefaultAchievementID, Utf8(New<Achievement>()->get_id()));
}

TEST(SocialData, ScoresAndDescriptionsKeepWhatTheyAreGiven)
{
    const DateTime date(2024, 3, 9, 17, 5, 0);
    const Ref<Score> score = New<Score>(String::NewFromUTF8("laps"), int64_t(4294967301), String::NewFromUTF8("p7"), date, String::NewFromUTF8("4.3 G"), 2);
    // The value is 2^32 + 5, so a cut to 32 bits anywhere on the way would give 5.
    EXPECT_EQ(4294967301, score->get_value());
    EXPECT_EQ("rank 2 - value 4294967301 - leaderboard laps - user p7 - date 2024-03-09 17:05:00", Utf8(score->ToString()));
    const Ref<Score> fresh = New<Score>(String::NewFromUTF8("laps"), int64_t(9));
    EXPECT_EQ(-1, fresh->m_Rank);
    EXPECT_EQ(Texts::kDefaultUserID, Utf8(fresh->m_UserID));
    // The clock's value cannot be predicted, so the test just rules out the 0 ticks of an unset
    // date.
    EXPECT_NE(0, fresh->m_Date.get_Ticks()); // dated now

    // The null image shows that a description can be made before its picture is there.
    const Ref<AchievementDescription> description = New<AchievementDescription>(String::NewFromUTF8("first-road"), String::NewFromUTF8("Road"),
        Ref<TarvoEngine::Texture2D>(), String::NewFromUTF8("done"), String::NewFromUTF8("not yet"), true, 15);
    EXPECT_EQ(15, description->get_points());
    EXPECT_EQ("first-road - Road - achieved: done - unachieved: not yet - points: 15 - hidden: True", Utf8(description->ToString()));
}
}
