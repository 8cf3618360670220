#pragma once
// Scores, leaderboards and the framework's own view. A leaderboard loads
// the range it was given of the world's leaderboard of its identifier (all
// of its scores when unranged), its local player's score, its size and
// title; a leaderboard made for players keeps only their scores. A shown
// view closes itself after the world's view runs and tells its delegate,
// on the stand-in's thread.
#include <functional>
#include <memory>
#include "Platform/GameKit/GKAchievement.h"
#include "Platform/Host/HostViewController.h"

typedef GKScoreState GKScore;
typedef std::vector<GKScore> GKScoreList;
typedef std::function<void(const GKScoreList* scores, const GKError* error)> GKScoresCompletion;

// The score-creation probe: the newer generation answers yes.
bool GKScoreRespondsToInitWithLeaderboardIdentifier();
bool GKScoreInitWithLeaderboardIdentifier(GKScore& score, const core::string& identifier);
bool GKScoreInitWithCategory(GKScore& score, const core::string& identifier);
// The score's leaderboard and player by either generation's reading; null
// when the generation lacks the form.
bool GKScoreRespondsToLeaderboardIdentifier();
const char* GKScoreLeaderboardIdentifier(const GKScore& score);
const char* GKScoreCategory(const GKScore& score);
bool GKScoreRespondsToPlayer();
const char* GKScorePlayerPlayerID(const GKScore& score);
const char* GKScorePlayerID(const GKScore& score);
bool GKScoreRespondsToReportScores();
void GKScoreReportScores(const GKScoreList& scores, GKErrorCompletion completion);
void GKScoreReportWithCompletion(const GKScore& score, GKErrorCompletion completion);

struct GKRange
{
    uint32_t location = 1;
    uint32_t length = 25;
};

class GKLeaderboard
{
public:
    // init, initWithPlayers:, initWithPlayerIDs:.
    static std::shared_ptr<GKLeaderboard> Init();
    static std::shared_ptr<GKLeaderboard> InitWithPlayers(const GKPlayerList& players);
    static std::shared_ptr<GKLeaderboard> InitWithPlayerIDs(const std::vector<core::string>& identifiers);

    bool RespondsToSetIdentifier() const;
    void SetIdentifier(const core::string& identifier);
    void SetCategory(const core::string& identifier);
    void SetTimeScope(int32_t timeScope) { m_TimeScope = timeScope; }
    void SetPlayerScope(int32_t playerScope) { m_PlayerScope = playerScope; }
    void SetRange(GKRange range) { m_Range = range; }

    bool IsLoading() const { return *m_Loading; }
    void LoadScores(GKScoresCompletion completion);
    // What the last load found.
    const GKScore* GetLocalPlayerScore() const { return m_HasLocalPlayerScore ? &m_LocalPlayerScore : nullptr; }
    uint32_t GetMaxRange() const { return m_MaxRange; }
    const char* GetTitle() const { return m_HasTitle ? m_Title.c_str() : nullptr; }

private:
    GKLeaderboard() = default;

    const char* m_Form = "init";
    bool m_HasPlayers = false;
    std::vector<core::string> m_PlayerIDs;
    core::string m_Identifier;
    int32_t m_TimeScope = 2;
    int32_t m_PlayerScope = 0;
    GKRange m_Range;
    std::shared_ptr<bool> m_Loading = std::make_shared<bool>(false);
    bool m_HasLocalPlayerScore = false;
    GKScore m_LocalPlayerScore;
    uint32_t m_MaxRange = 0;
    bool m_HasTitle = false;
    core::string m_Title;
};

class GKGameCenterViewController : public HostViewController
{
public:
    typedef std::function<void(GKGameCenterViewController* controller)> DidFinish;

    GKGameCenterViewController() = default;
    // A close still pending finds the view gone and tells no one.
    ~GKGameCenterViewController() override;

    void SetGameCenterDelegate(DidFinish didFinish) { m_DidFinish = std::move(didFinish); }
    void SetViewState(int32_t viewState) { m_ViewState = viewState; }
    bool RespondsToSetLeaderboardIdentifier() const;
    void SetLeaderboardIdentifier(const core::string& identifier);
    void SetLeaderboardCategory(const core::string& identifier);
    void SetLeaderboardTimeScope(int32_t timeScope) { m_LeaderboardTimeScope = timeScope; }

    int32_t GetViewState() const { return m_ViewState; }
    const core::string& GetLeaderboardIdentifier() const { return m_LeaderboardIdentifier; }
    int32_t GetLeaderboardTimeScope() const { return m_LeaderboardTimeScope; }

    // Journals what it shows and closes itself later.
    void WillBePresented() override;

private:
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    DidFinish m_DidFinish;
    int32_t m_ViewState = -1;
    core::string m_LeaderboardIdentifier;
    // Today's scores unless told otherwise.
    int32_t m_LeaderboardTimeScope = 0;
};
