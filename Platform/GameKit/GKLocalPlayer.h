#pragma once
// The stand-in's local player: signed out until a sign-in succeeds. What
// the next sign-in and photo request do is scripted (GameKitSignInScript);
// their handlers and completions run on the stand-in's thread
// (GameKitFramework.h). The newer generation installs an authentication
// handler, which may first receive a sign-in view; the older calls a
// completion with the error only.
#include <cstdint>
#include <vector>
#include "Platform/Host/HostViewController.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

struct GKError
{
    // Null for an error without one.
    const char* localizedDescription = nullptr;
};

// A picture: its size in points and its PNG encoding.
struct GKImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t, stl_allocator<uint8_t, kMemDefault>> png;
};

struct GameKitSignInScript
{
    // The handler first receives the sign-in view, then the outcome.
    bool showsView = false;
    // Completion runs the outcome waits (a sign-in view on screen meanwhile).
    int32_t outcomeLaterRuns = 0;
    bool succeeds = true;
    // The failure's error; null gives an error without a description.
    const char* errorText = nullptr;
    const char* alias = "Player";
    const char* playerID = "G:1";
    bool underage = false;
    // The photo request: its picture, or an error, or both.
    bool photoFails = false;
    bool photoComesAnyway = false;
    GKImage photo;
};

class GKLocalPlayer
{
public:
    typedef void (*AuthenticateHandler)(void* userData, HostViewController* viewController, const GKError* error);
    typedef void (*AuthenticateCompletion)(void* userData, const GKError* error);
    typedef void (*PhotoCompletion)(void* userData, const GKImage* photo, const GKError* error);

    // The one local player.
    static GKLocalPlayer& LocalPlayer();

    bool IsAuthenticated() const { return m_Authenticated; }
    // Null while signed out.
    const char* GetAlias() const { return m_Authenticated ? m_Alias.c_str() : nullptr; }
    const char* GetPlayerID() const { return m_Authenticated ? m_PlayerID.c_str() : nullptr; }
    bool IsUnderage() const { return m_Authenticated && m_Underage; }

    // The sign-in probe: the newer generation answers yes.
    bool RespondsToSetAuthenticateHandler() const;
    void SetAuthenticateHandler(AuthenticateHandler handler, void* userData);
    void AuthenticateWithCompletionHandler(AuthenticateCompletion completion, void* userData);
    void LoadPhotoForSize(int32_t size, PhotoCompletion completion, void* userData);

    void SetSignInScript(const GameKitSignInScript& script) { m_Script = script; }
    HostViewController& GetSignInView() { return m_SignInView; }
    // Handlers installed so far (tests).
    int32_t GetHandlerInstallCount() const { return m_HandlerInstalls; }
    // Signed out, the default script, no handler (tests).
    void Reset();

private:
    static void RunHandlerWithView(void* player);
    static void RunHandlerWithOutcome(void* player);
    static void RunCompletion(void* player);
    static void RunPhotoCompletion(void* player);
    // Signs in or not as scripted; the error, or null.
    const GKError* ApplyOutcome();

    bool m_Authenticated = false;
    bool m_Underage = false;
    core::string m_Alias;
    core::string m_PlayerID;
    GameKitSignInScript m_Script;
    GKError m_Error;
    GKError m_PhotoError;
    HostViewController m_SignInView;
    AuthenticateHandler m_Handler = nullptr;
    void* m_HandlerData = nullptr;
    AuthenticateCompletion m_Completion = nullptr;
    void* m_CompletionData = nullptr;
    PhotoCompletion m_PhotoCompletion = nullptr;
    void* m_PhotoData = nullptr;
    int32_t m_HandlerInstalls = 0;
};
