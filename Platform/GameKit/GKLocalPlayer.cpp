/*
 * Plays sign-in and photo requests for one process-wide player, following the script set
 * beforehand. Each request stores its callback and user data in the player and queues a static
 * function, which finds them there when it runs. Both generations' sign-ins end in ApplyOutcome,
 * which changes the signed-in state before the callback hears of it.
 */
#include "Platform/GameKit/GKLocalPlayer.h"

#include "Platform/GameKit/GameKitFramework.h"
#include "Platform/GameKit/GameKitWorld.h"

namespace
{
    const char kPhotoUnavailable[] = "The photo is not available.";
}

GKLocalPlayer& GKLocalPlayer::LocalPlayer()
{
    // Lives until the program ends, so queued blocks can hold a plain pointer to it.
    static GKLocalPlayer s_Player;
    return s_Player;
}

bool GKLocalPlayer::RespondsToSetAuthenticateHandler() const { return GetGameKitGeneration() == kGameKitNewer; }

void GKLocalPlayer::SetAuthenticateHandler(AuthenticateHandler handler, void* userData)
{
    if (!GameKitAnswersNewer("setAuthenticateHandler:"))
        return;
    WriteGameKitJournal("GKLocalPlayer setAuthenticateHandler:");
    m_Handler = handler;
    m_HandlerData = userData;
    ++m_HandlerInstalls;
    // The view is queued ahead of the outcome, so one sign-in can call the handler twice.
    if (m_Script.showsView)
        QueueGameKitCompletion(&RunHandlerWithView, this);
    // The delay is read from the script now, but success, error and names are read when the block
    // runs.
    QueueGameKitBlock([this] { RunHandlerWithOutcome(this); }, m_Script.outcomeLaterRuns);
}

void GKLocalPlayer::AuthenticateWithCompletionHandler(AuthenticateCompletion completion, void* userData)
{
    if (!GameKitAnswersOlder("authenticateWithCompletionHandler:"))
        return;
    WriteGameKitJournal("GKLocalPlayer authenticateWithCompletionHandler:");
    m_Completion = completion;
    m_CompletionData = userData;
    QueueGameKitBlock([this] { RunCompletion(this); }, m_Script.outcomeLaterRuns);
}

void GKLocalPlayer::LoadPhotoForSize(int32_t, PhotoCompletion completion, void* userData)
{
    m_PhotoCompletion = completion;
    m_PhotoData = userData;
    // The requested size has no influence; the script's photo is handed over as it is.
    QueueGameKitCompletion(&RunPhotoCompletion, this);
}

void GKLocalPlayer::Reset()
{
    // Alias, player ID and the underage flag can stay, as their getters hide them while signed
    // out.
    m_Authenticated = false;
    m_Script = GameKitSignInScript();
    m_Handler = nullptr;
    m_Completion = nullptr;
    m_PhotoCompletion = nullptr;
    m_HandlerInstalls = 0;
}

const GKError* GKLocalPlayer::ApplyOutcome()
{
    // A failed attempt also signs out a player who was signed in before.
    m_Authenticated = m_Script.succeeds;
    if (!m_Script.succeeds)
    {
        m_Error.localizedDescription = m_Script.errorText;
        // Points to a member, so the next failed sign-in overwrites its text.
        return &m_Error;
    }
    // A null name becomes empty text, so a signed-in player's getters do not return null.
    m_Alias = m_Script.alias != nullptr ? m_Script.alias : "";
    m_PlayerID = m_Script.playerID != nullptr ? m_Script.playerID : "";
    m_Underage = m_Script.underage;
    return nullptr;
}

void GKLocalPlayer::RunHandlerWithView(void* player)
{
    GKLocalPlayer& self = *static_cast<GKLocalPlayer*>(player);
    // Only shows the view; the signed-in state stays as it was until the outcome runs.
    if (self.m_Handler != nullptr)
        self.m_Handler(self.m_HandlerData, &self.m_SignInView, nullptr);
}

void GKLocalPlayer::RunHandlerWithOutcome(void* player)
{
    GKLocalPlayer& self = *static_cast<GKLocalPlayer*>(player);
    // Applied even without a handler, and first, so that a handler asking IsAuthenticated() gets
    // the new state.
    const GKError* error = self.ApplyOutcome();
    if (self.m_Handler != nullptr)
        self.m_Handler(self.m_HandlerData, nullptr, error);
}

void GKLocalPlayer::RunCompletion(void* player)
{
    GKLocalPlayer& self = *static_cast<GKLocalPlayer*>(player);
    const GKError* error = self.ApplyOutcome();
    if (self.m_Completion != nullptr)
        self.m_Completion(self.m_CompletionData, error);
}

void GKLocalPlayer::RunPhotoCompletion(void* player)
{
    GKLocalPlayer& self = *static_cast<GKLocalPlayer*>(player);
    if (self.m_PhotoCompletion == nullptr)
        return;
    self.m_PhotoError.localizedDescription = kPhotoUnavailable;
    // No failure gives the photo alone, a failure the error alone, and a failure with
    // photoComesAnyway gives both.
    const bool photoCame = !self.m_Script.photoFails || self.m_Script.photoComesAnyway;
    self.m_PhotoCompletion(self.m_PhotoData, photoCame ? &self.m_Script.photo : nullptr, self.m_Script.photoFails ? &self.m_PhotoError : nullptr);
}
