#pragma once
// A round's score board: the developer guide's complete example of a script
// class on the base library (collections, delegates, a coroutine, text and
// the arithmetic helpers). The guide quotes this file; GuideExampleTests.cpp
// runs it, so the quoted code always compiles and works.
#include "Platform/ScriptRuntime/Corlib/Collections/Comparers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

// The event's handlers get the player and the points just scored.
using PointsScored = Action<Ref<String>, int32_t>;

class ScoreBoard : public ScriptObject
{
    TARVO_CLASS_NAMED(ScoreBoard, ScriptObject, "ScoreBoard", "Game", "Game.dll")
public:
    // Phase 2: the collections. Player names ignore case: "ada" is "Ada".
    void Ctor() { m_Scores = New<Dictionary<Ref<String>, int32_t>>(StringComparer::get_OrdinalIgnoreCase()); }

    // The event's accessors, named as script code names them.
    void add_PointsScored(const Ref<PointsScored>& handler) { CombineAtomically(m_PointsScored, handler); }
    void remove_PointsScored(const Ref<PointsScored>& handler) { RemoveAtomically(m_PointsScored, handler); }

    // A new player joins with these points. A total past int.MaxValue raises
    // OverflowException and leaves the score as it was.
    void AddPoints(const Ref<String>& player, int32_t points)
    {
        int32_t score = 0;
        m_Scores->TryGetValue(player, score);
        m_Scores->set_Item(player, ScriptArithmetic::CheckedAdd(score, points));
        // Read once: another thread may change the field between test and call.
        if (Ref<PointsScored> handlers = m_PointsScored)
            handlers->Invoke(player, points);
    }

    // basePoints × multiplier, rounded half to even (22.5 gives 22); a NaN
    // multiplier gives 0 points, a huge one int.MaxValue.
    void AddComboPoints(const Ref<String>& player, int32_t basePoints, float multiplier)
    {
        const double points = ScriptMath::Round(static_cast<double>(basePoints) * multiplier);
        AddPoints(player, ScriptArithmetic::FloatToInteger<int32_t>(points));
    }

    // Players by score, highest first; a stable sort over the dictionary's
    // insertion order, so ties keep the order in which the players joined.
    Ref<List<Ref<String>>> GetRanking() const
    {
        Ref<List<Ref<String>>> ranking = New<List<Ref<String>>>();
        for (const KeyValuePair<Ref<String>, int32_t>& entry : m_Scores)
            ranking->Add(entry.key);
        ranking->Sort(Comparison<Ref<String>>::FromLambda([scores = m_Scores](Ref<String> a, Ref<String> b) {
            const int32_t scoreA = scores->get_Item(a);
            const int32_t scoreB = scores->get_Item(b);
            return scoreA > scoreB ? -1 : (scoreA < scoreB ? 1 : 0);
        }));
        return ranking;
    }

    // Rounded toward zero; no players raises DivideByZeroException.
    int32_t GetAverageScore() const
    {
        int32_t total = 0;
        for (const KeyValuePair<Ref<String>, int32_t>& entry : m_Scores)
            total = ScriptArithmetic::CheckedAdd(total, entry.value);
        return ScriptArithmetic::Divide(total, m_Scores->get_Count());
    }

    // "1. Ada     1,200", one line a player, then the count and the average.
    Ref<String> Describe() const
    {
        Ref<List<Ref<String>>> ranking = GetRanking();
        Ref<StringBuilder> text = New<StringBuilder>();
        int32_t place = 0;
        for (Ref<String> player : ranking)
            text->AppendFormat(String::NewFromUTF8("{0}. {1,-6}{2,7:N0}"), ++place, player, m_Scores->get_Item(player))->AppendLine();
        text->Append(Strings::Format(String::NewFromUTF8("{0} players, {1:N0} on average"), ranking->get_Count(), GetAverageScore()));
        return text->ToString();
    }

    // Stepped once a frame: the seconds left (boxed numbers), one more frame
    // (null), then the leader's name, read when the countdown is over.
    Ref<IEnumerator> FinishRound(int32_t seconds)
    {
        for (int32_t left = seconds; left > 0; --left)
            co_yield left;
        co_yield nullptr;
        Ref<List<Ref<String>>> ranking = GetRanking();
        co_yield ranking->get_Count() > 0 ? ranking->get_Item(0) : Ref<String>();
    }

private:
    Ref<Dictionary<Ref<String>, int32_t>> m_Scores;
    Ref<PointsScored> m_PointsScored;
};

// Game.dll's registration: every method data or a message may name.
inline void RegisterScoreBoardScriptClasses(ScriptRegistration& r)
{
    r.Class<ScoreBoard>("Game", "ScoreBoard")
        .Method<&ScoreBoard::add_PointsScored>("add_PointsScored")
        .Method<&ScoreBoard::remove_PointsScored>("remove_PointsScored")
        .Method<&ScoreBoard::AddPoints>("AddPoints")
        .Method<&ScoreBoard::AddComboPoints>("AddComboPoints")
        .Method<&ScoreBoard::GetRanking>("GetRanking")
        .Method<&ScoreBoard::GetAverageScore>("GetAverageScore")
        .Method<&ScoreBoard::Describe>("Describe")
        .Method<&ScoreBoard::FinishRound>("FinishRound");
}
