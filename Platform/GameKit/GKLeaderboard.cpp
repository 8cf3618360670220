/*
 * Plays scores, leaderboards and the game center view against the shared GameKitWorld. Calls that
 * exist in one framework generation check it first and otherwise do nothing or return false or
 * null; both generations' forms end in the same fields. LoadScores filters the world's board at
 * the time of the call and queues the result, whereas sent scores are journaled without being
 * added to a board. Queued blocks hold shared flags, so a leaderboard or view may be destroyed
 * before its block runs.
 */
#include "Platform/GameKit/GKLeaderboard.h"

#include <algorithm>
#include <cstdio>
#include "Platform/GameKit/GameKitFramework.h"

namespace
{
    // The pointer leads into the world's own list, so it holds only until that list changes. The
    // first board with the identifier wins.
    const GKLeaderboardState* FindLeaderboard(const core::string& identifier)
    {
        for (const GKLeaderboardState& board : GetGameKitWorld().leaderboards)
        {
            if (board.identifier == identifier)
                return &board;
        }
        return nullptr;
    }

    void SendScore(const char* form, const GKScore& score)
    {
        // The longest 64-bit value, -9223372036854775808, takes 20 characters and the terminator,
        // so 24 are enough.
        char value[24];
        snprintf(value, sizeof(value), "%lld", static_cast<long long>(score.value));
        WriteGameKitJournal(core::string("GKScore ") + form + " " + score.leaderboardID + " " + value);
    }

    bool HasPlayer(const std::vector<core::string>& identifiers, const core::string& identifier)
    {
        return std::find(identifiers.begin(), identifiers.end(), identifier) != identifiers.end();
    }
}

bool GKScoreRespondsToInitWithLeaderboardIdentifier() { return GetGameKitGeneration() == kGameKitNewer; }

bool GKScoreInitWithLeaderboardIdentifier(GKScore& score, const core::string& identifier)
{
    if (!GameKitAnswersNewer("initWithLeaderboardIdentifier:"))
        return false;
    // The score is written only after the generation check, so a false return leaves it as it was.
    score.leaderboardID = identifier;
    return true;
}

bool GKScoreInitWithCategory(GKScore& score, const core::string& identifier)
{
    if (!GameKitAnswersOlder("initWithCategory:"))
        return false;
    score.leaderboardID = identifier;
    return true;
}

bool GKScoreRespondsToLeaderboardIdentifier() { return GetGameKitGeneration() == kGameKitNewer; }
const char* GKScoreLeaderboardIdentifier(const GKScore& score)
{
    // The text belongs to the score, so the pointer is good only while the score lives and its
    // identifier is unchanged.
    return GameKitAnswersNewer("leaderboardIdentifier") ? score.leaderboardID.c_str() : nullptr;
}
const char* GKScoreCategory(const GKScore& score) { return GameKitAnswersOlder("category") ? score.leaderboardID.c_str() : nullptr; }
bool GKScoreRespondsToPlayer() { return GetGameKitGeneration() == kGameKitNewer; }
const char* GKScorePlayerPlayerID(const GKScore& score) { return GameKitAnswersNewer("player") ? score.playerID.c_str() : nullptr; }
const char* GKScorePlayerID(const GKScore& score) { return GameKitAnswersOlder("playerID") ? score.playerID.c_str() : nullptr; }

bool GKScoreRespondsToReportScores() { return GetGameKitGeneration() == kGameKitNewer; }

void GKScoreReportScores(const GKScoreList& scores, GKErrorCompletion completion)
{
    // A refused call returns before the queue, so the completion does not run.
    if (!GameKitAnswersNewer("reportScores:withCompletionHandler:"))
        return;
    for (const GKScore& score : scores)
        SendScore("reportScores:withCompletionHandler:", score);
    QueueGameKitReportAnswer(completion);
}

void GKScoreReportWithCompletion(const GKScore& score, GKErrorCompletion completion)
{
    if (!GameKitAnswersOlder("reportScoreWithCompletionHandler:"))
        return;
    SendScore("reportScoreWithCompletionHandler:", score);
    QueueGameKitReportAnswer(completion);
}

// The constructor is private, which std::make_shared could not reach, hence the plain new.
std::shared_ptr<GKLeaderboard> GKLeaderboard::Init() { return std::shared_ptr<GKLeaderboard>(new GKLeaderboard()); }

std::shared_ptr<GKLeaderboard> GKLeaderboard::InitWithPlayers(const GKPlayerList& players)
{
    std::shared_ptr<GKLeaderboard> board = Init();
    board->m_Form = "initWithPlayers:";
    // Kept apart from the list so that a board made for zero players yields no scores, while one
    // made by Init yields everyone's.
    board->m_HasPlayers = true;
    for (const GKPlayer& player : players)
        board->m_PlayerIDs.push_back(player.playerID);
    return board;
}

std::shared_ptr<GKLeaderboard> GKLeaderboard::InitWithPlayerIDs(const std::vector<core::string>& identifiers)
{
    std::shared_ptr<GKLeaderboard> board = Init();
    board->m_Form = "initWithPlayerIDs:";
    board->m_HasPlayers = true;
    board->m_PlayerIDs = identifiers;
    return board;
}

bool GKLeaderboard::RespondsToSetIdentifier() const { return GetGameKitGeneration() == kGameKitNewer; }

// Either setter fills the same field, so LoadScores need not know the generation.
void GKLeaderboard::SetIdentifier(const core::string& identifier)
{
    if (GameKitAnswersNewer("setIdentifier:"))
        m_Identifier = identifier;
}

void GKLeaderboard::SetCategory(const core::string& identifier)
{
    if (GameKitAnswersOlder("setCategory:"))
        m_Identifier = identifier;
}

void GKLeaderboard::LoadScores(GKScoresCompletion completion)
{
    core::string line = core::string("GKLeaderboard ") + m_Form;
    for (const core::string& identifier : m_PlayerIDs)
        line += " " + identifier;
    // The time and player scopes are only journaled; they do not filter the scores below.
    WriteGameKitJournal(line + " " + m_Identifier + " time " + GameKitNumber(m_TimeScope) + " players " + GameKitNumber(m_PlayerScope) + " range " +
        GameKitNumber(m_Range.location) + " " + GameKitNumber(m_Range.length) + " loadScoresWithCompletionHandler:");
    const GameKitWorld& world = GetGameKitWorld();
    const GKLeaderboardState* board = FindLeaderboard(m_Identifier);
    GKScoreList scores;
    if (board != nullptr)
    {
        for (const GKScore& score : board->scores)
        {
            // The range counts ranks from its location and leaves out its end: location 26 with
            // length 25 keeps ranks 26 to 50.
            const bool inRange = score.rank >= int32_t(m_Range.location) && score.rank < int32_t(m_Range.location + m_Range.length);
            if (inRange && (!m_HasPlayers || HasPlayer(m_PlayerIDs, score.playerID)))
                scores.push_back(score);
        }
        // These fields change during the call, before the completion runs, and also when the world
        // scripts an error for an existing board.
        m_HasLocalPlayerScore = board->hasLocalPlayerScore;
        m_LocalPlayerScore = board->localPlayerScore;
        // The size of the whole board, not of the range or the players' share.
        m_MaxRange = uint32_t(board->scores.size());
        // The flag keeps a missing title, read back as null, apart from an empty one.
        m_HasTitle = board->title != nullptr;
        m_Title = board->title != nullptr ? board->title : "";
    }
    // A missing board takes precedence over the world's scripted error.
    const char* text = board == nullptr ? "The leaderboard does not exist." : world.scoresError;
    const GKError* error = text != nullptr ? GameKitError(text) : nullptr;
    *m_Loading = true;
    // The block shares the flag instead of holding this, so it can clear it even after the
    // leaderboard is gone.
    std::shared_ptr<bool> loading = m_Loading;
    QueueGameKitBlock(
        [completion, scores, error, loading] {
            *loading = false;
            // The flag is already down here, so the completion sees IsLoading() false. The list
            // lives in the block, so a completion that wants the scores later must copy them.
            completion(error != nullptr ? nullptr : &scores, error);
        },
        world.answerLaterRuns);
}

bool GKGameCenterViewController::RespondsToSetLeaderboardIdentifier() const { return GetGameKitGeneration() == kGameKitNewer; }

void GKGameCenterViewController::SetLeaderboardIdentifier(const core::string& identifier)
{
    if (GameKitAnswersNewer("setLeaderboardIdentifier:"))
        m_LeaderboardIdentifier = identifier;
}

void GKGameCenterViewController::SetLeaderboardCategory(const core::string& identifier)
{
    if (GameKitAnswersOlder("setLeaderboardCategory:"))
        m_LeaderboardIdentifier = identifier;
}

void GKGameCenterViewController::WillBePresented()
{
    WriteGameKitJournal("GKGameCenterViewController shown state " + GameKitNumber(m_ViewState) + " leaderboard " +
        (m_LeaderboardIdentifier.empty() ? core::string("none") : m_LeaderboardIdentifier) + " time " + GameKitNumber(m_LeaderboardTimeScope));
    // The block's own reference keeps the flag readable after the view's destruction.
    std::shared_ptr<bool> alive = m_Alive;
    QueueGameKitBlock(
        [this, alive] {
            // The flag must be tested first, since m_DidFinish is read through this. The delegate
            // is looked up now, so one set after the view was shown is still told.
            if (*alive && m_DidFinish)
                m_DidFinish(this);
        },
        GetGameKitWorld().viewLaterRuns);
}

// Pending blocks share this flag and skip their call once it is false.
GKGameCenterViewController::~GKGameCenterViewController() { *m_Alive = false; }
