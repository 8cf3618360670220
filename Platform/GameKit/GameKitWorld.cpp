/*
 * Holds the scripted world, the journal of requests and the error objects handed to completions.
 * Request functions first ask GameKitAnswersNewer or GameKitAnswersOlder where a call belongs to
 * one generation, then read the world and queue an answer. The world and the journal are
 * function-local statics, created on first use.
 */
#include "Platform/GameKit/GameKitWorld.h"

#include <cstdio>
#include <deque>
#include "Platform/GameKit/GameKitFramework.h"

namespace
{
    struct Journal
    {
        std::vector<core::string> lines;
        // Errors keep their texts where a completion can still read them.
        std::deque<core::string> errorTexts;
        // A deque, because appending to it leaves existing elements in place; GKError pointers and
        // the c_str() pointers inside them stay valid as more errors are added.
        std::deque<GKError> errors;
        GKError withoutText;
    };

    Journal& GetJournal()
    {
        static Journal s_Journal;
        return s_Journal;
    }

    bool Answers(bool hasForm, const char* selector)
    {
        if (!hasForm)
            WriteGameKitJournal(core::string("unrecognized selector ") + selector);
        return hasForm;
    }
}

GameKitWorld& GetGameKitWorld()
{
    static GameKitWorld s_World;
    return s_World;
}

void ResetGameKit()
{
    // Assigns into the same object, so references from GetGameKitWorld stay valid, though not
    // references to elements of its lists.
    GetGameKitWorld() = GameKitWorld();
    ClearGameKitJournal();
    GKLocalPlayer::LocalPlayer().Reset();
}

void WriteGameKitJournal(const core::string& line) { GetJournal().lines.push_back(line); }
const std::vector<core::string>& GetGameKitJournal() { return GetJournal().lines; }
// Leaves the errors alone, as queued completions may still point to them.
void ClearGameKitJournal() { GetJournal().lines.clear(); }

bool GameKitAnswersNewer(const char* selector) { return Answers(GetGameKitGeneration() == kGameKitNewer, selector); }
bool GameKitAnswersOlder(const char* selector) { return Answers(GetGameKitGeneration() == kGameKitOlder, selector); }

const GKError* GameKitError(const char* text)
{
    Journal& journal = GetJournal();
    // The result is never null, even without a text. Callers must test their text first, or a
    // request without a failure would be answered with an error.
    if (text == nullptr)
        return &journal.withoutText;
    journal.errorTexts.emplace_back(text);
    journal.errors.push_back(GKError{ journal.errorTexts.back().c_str() });
    return &journal.errors.back();
}

void QueueGameKitReportAnswer(GKErrorCompletion completion)
{
    const GameKitWorld& world = GetGameKitWorld();
    const GKError* error = world.reportError != nullptr ? GameKitError(world.reportError) : nullptr;
    QueueGameKitBlock([completion, error] { completion(error); }, world.answerLaterRuns);
}

core::string GameKitNumber(double value)
{
    char text[32];
    // Seventeen significant digits tell any two doubles apart: 50.0 gives "50" and 0.1 gives
    // "0.10000000000000001".
    snprintf(text, sizeof(text), "%.17g", value);
    return core::string(text);
}
