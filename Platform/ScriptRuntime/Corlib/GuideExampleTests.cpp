/*
 * Runs the guide's ScoreBoard through its event, its text output, its arithmetic limits and its
 * coroutine. The fixture registers the class first, which the last test needs because it finds and
 * calls FinishRound by name; the others call the C++ methods directly. Script objects are made and
 * used inside a ScriptFrameScope, and what must last beyond one is held through handles.
 */
#include <cmath>
#include <limits>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/GuideExample.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

namespace
{
    class GuideExampleTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            // A function-local static, so registration runs once for the whole process although
            // SetUp runs before each test. The kept count still makes each test fail if that one
            // registration had errors.
            static const int32_t s_Errors = [] {
                ScriptRegistration r("Game.dll");
                RegisterScoreBoardScriptClasses(r);
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
        }

        static std::string ToUTF8(const Ref<String>& text) { return ScriptStringToUTF8(text).c_str(); }
    };
}

TEST_F(GuideExampleTest, EventReachesLambdaAndBoundHandlersUntilEachIsRemoved)
{
    LogCapture capture;
    ScriptFrameScope frame;
    Ref<ScoreBoard> round = New<ScoreBoard>();
    Ref<ScoreBoard> season = New<ScoreBoard>();
    Ref<List<Ref<String>>> heard = New<List<Ref<String>>>();

    // A lambda delegate equals only itself: keep it to remove it.
    Ref<PointsScored> announce = PointsScored::FromLambda([heard](Ref<String> player, int32_t points) {
        heard->Add(Strings::Format(String::NewFromUTF8("{0}+{1}"), player, points));
    });
    round->add_PointsScored(announce);
    // AddPoints has the event's own signature, so it can serve as a handler: round passes on the
    // name and the points just scored, not the new total.
    round->add_PointsScored(PointsScored::Bind<&ScoreBoard::AddPoints>(season)); // the season adds up every round
    round->AddPoints(Text("Ada"), 100);
    round->AddPoints(Text("bo"), 40);
    round->AddPoints(Text("ADA"), 20); // the same player
    round->remove_PointsScored(announce);
    round->AddPoints(Text("bo"), 80);
    round->remove_PointsScored(PointsScored::Bind<&ScoreBoard::AddPoints>(season)); // equal: same target and method
    // Raises bo to 121 in round alone; season is no longer subscribed and stays at 120.
    round->AddPoints(Text("bo"), 1);

    // The handler hears the spelling the caller passed, "ADA", and nothing after its removal, so
    // bo's 80 is missing.
    EXPECT_EQ("Ada+100 bo+40 ADA+20", Contents(heard));
    // bo has 40 + 80 + 1 = 121 against Ada's 100 + 20 = 120.
    EXPECT_EQ("bo Ada", Contents(round->GetRanking()));
    EXPECT_EQ("Ada bo", Contents(season->GetRanking())); // 120 each: Ada joined first
    EXPECT_EQ(120, season->GetAverageScore());
    EXPECT_EQ(120, round->GetAverageScore()); // (120 + 121) / 2, toward zero
}

TEST_F(GuideExampleTest, DescribeRanksByScoreWithTiesInJoinOrder)
{
    LogCapture capture;
    ScriptFrameScope frame;
    Ref<ScoreBoard> board = New<ScoreBoard>();
    board->AddComboPoints(Text("bo"), 15, 1.5f); // 22.5 rounds to 22
    board->AddPoints(Text("Ada"), 1200);
    board->AddComboPoints(Text("Cy"), 25, 1.5f); // 37.5 rounds to 38
    // Finds "Cy" despite the case: 38 - 16 = 22 ties with bo, who joined earlier and so stays
    // ahead.
    board->AddPoints(Text("cy"), -16);
    // The name fills six columns from the left and the score seven from the right, which puts five
    // spaces between "Ada" and "1,200". The average is 1,244 / 3, cut to 414.
    EXPECT_EQ("1. Ada     1,200\n"
              "2. bo         22\n"
              "3. Cy         22\n"
              "3 players, 414 on average",
        ToUTF8(board->Describe()));
}

TEST_F(GuideExampleTest, ArithmeticFollowsTheScriptLanguage)
{
    LogCapture capture;
    ScriptFrameScope frame;
    Ref<ScoreBoard> board = New<ScoreBoard>();
    // An empty board has total 0 and count 0, so the division raises.
    EXPECT_TRUE(Raises<DivideByZeroException>([&] { board->GetAverageScore(); }));

    // Zero points still add the player, so the average is now 0 / 1 instead of a division by zero.
    board->AddComboPoints(Text("Ada"), 10, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0, board->GetAverageScore());
    // 2 × 2e9 is 4e9, past the int range. Ada stands at 0, so adding the saturated value just
    // fits.
    board->AddComboPoints(Text("Ada"), 2, 2e9f); // saturates at int.MaxValue
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), board->GetAverageScore());
    // The checked sum is an argument of set_Item, so it raises before anything is stored.
    EXPECT_TRUE(Raises<OverflowException>([&] { board->AddPoints(Text("Ada"), 1); }));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), board->GetAverageScore()); // unchanged
    // Each score fits by itself; only the sum inside GetAverageScore passes the limit.
    board->AddPoints(Text("bo"), 1);
    EXPECT_TRUE(Raises<OverflowException>([&] { board->GetAverageScore(); })); // the total overflows
}

TEST_F(GuideExampleTest, FinishRoundFoundByNameCountsDownThenYieldsTheLeaderOfTheEnd)
{
    LogCapture capture;
    // Declared outside the inner scope because the handles carry the enumerator and the board
    // across the collection.
    ScriptHandle running;
    ScriptHandle boardWeak;
    {
        ScriptFrameScope frame;
        Ref<ScoreBoard> board = New<ScoreBoard>();
        board->AddPoints(Text("Ada"), 50);
        board->AddPoints(Text("bo"), 30);

        // As a coroutine started by name finds and calls it.
        const ScriptMethodInfo* finishRound = ScriptLookup::FindMethod(ScoreBoard::StaticClass(), "FinishRound", 1);
        ASSERT_NE(nullptr, finishRound);
        int32_t seconds = 2;
        // The invocation takes a pointer to each argument's value, so seconds must live until the
        // call returns.
        void* args[] = { &seconds };
        ScriptObject* exception = nullptr;
        Ref<IEnumerator> steps = Ref<IEnumerator>::FromObject(ScriptRuntime::InvokeMethod(finishRound, board.GetObject(), args, &exception));
        ASSERT_EQ(nullptr, exception);
        running = ScriptRuntime::NewStrongHandle(steps.GetObject());
        // Weak, so it can't keep the board alive itself: a target after the collection shows that
        // the enumerator does.
        boardWeak = ScriptRuntime::NewWeakHandle(board.GetObject());

        ASSERT_TRUE(steps->MoveNext());
        EXPECT_EQ(2, Unbox<int32_t>(steps->get_Current()));
        // bo reaches 70 against Ada's 50. The ranking is read only after the countdown, so the
        // change counts.
        board->AddPoints(Text("bo"), 40); // while the round finishes, bo takes the lead
    }
    // Exact: only the handle reaches the enumerator, and through its frame the board.
    ScriptRuntime::FullGarbageCollectExact();
    EXPECT_NE(nullptr, ScriptRuntime::GetHandleTarget(boardWeak));
    {
        ScriptFrameScope frame;
        Ref<IEnumerator> steps = Ref<IEnumerator>::FromObject(ScriptRuntime::GetHandleTarget(running));
        ASSERT_TRUE(steps->MoveNext());
        EXPECT_EQ(1, Unbox<int32_t>(steps->get_Current()));
        // Two seconds give four steps in all: 2, 1, null and the leader's name.
        ASSERT_TRUE(steps->MoveNext());
        EXPECT_TRUE(steps->get_Current().IsNull());
        ASSERT_TRUE(steps->MoveNext());
        EXPECT_EQ("bo", ToUTF8(Cast<String>(steps->get_Current())));
        EXPECT_FALSE(steps->MoveNext());
    }
    ScriptRuntime::FreeHandle(running);
    ScriptRuntime::FreeHandle(boardWeak);
}
