/*
 * Signs the local player in and sends the outcome to scripts. AuthenticateLocalPlayer answers
 * directly or registers one of two framework callbacks, whichever the player object supports, and
 * both lead to HandleAuthentication. That either shows a sign-in view or closes it and then asks
 * for the photo or queues a failure. A success is queued by the photo's own task, after the image
 * has been stored.
 */
#include "Classes/Services/GameCenter/GameCenterAuthentication.h"

#include "Classes/Services/GameCenter/GameCenterCallbacks.h"
#include "Classes/Services/GameCenter/GameCenterShell.h"

namespace
{
    const char kAuthenticateResult[] = "AuthenticateCallbackWrapper";
    const char kNotSupported[] = "GameCenter is not supported";

    bool s_SignInViewShown = false;
    HostViewController* s_SignInView = nullptr;

    void AnswerAtOnce(int32_t result, const char* error)
    {
        ScriptArguments arguments;
        arguments.AddInt(result);
        // A missing error goes in as a null string object, because AddString with null reaches the
        // script as an empty text, not as null.
        if (error != nullptr)
            arguments.AddString(error);
        else
            arguments.AddStringObject(nullptr);
        InvokeGameCenterCallback(kAuthenticateResult, arguments);
    }

    void ShowSignInView(void* view)
    {
        s_SignInView = static_cast<HostViewController*>(view);
        PresentGameCenterView(*s_SignInView);
        s_SignInViewShown = true;
    }

    // The outcome closes the sign-in view (the framework's view, taken off
    // here because views are touched on the main thread only) and gives the
    // focus back.
    void EndSignInView(void*)
    {
        // The outcome posts this task even when no view was shown; the pointer is then null and
        // must not be dereferenced.
        if (!s_SignInViewShown)
            return;
        s_SignInViewShown = false;
        DismissGameCenterView(*s_SignInView);
        s_SignInView = nullptr;
    }

    // The photo request's outcome, carried to the main thread.
    struct PhotoOutcome
    {
        bool hasPhoto = false;
        GKImage photo;
    };

    void StorePhotoAndAnswer(void* outcome)
    {
        PhotoOutcome* photo = static_cast<PhotoOutcome*>(outcome);
        // The image is stored before the answer is queued, so a script that asks for it on success
        // finds it. A missing photo still answers 1.
        SetLocalPlayerImage(GetGameCenterState(), TextureForPhoto(photo->hasPhoto ? &photo->photo : nullptr));
        delete photo;
        QueueGameCenterResultWithText(kAuthenticateResult, 1, nullptr);
    }

    void OnPhoto(void*, const GKImage* photo, const GKError*)
    {
        // Copied to the heap because the task may run after this callback has returned;
        // StorePhotoAndAnswer deletes it.
        PhotoOutcome* outcome = new PhotoOutcome();
        outcome->hasPhoto = photo != nullptr;
        if (photo != nullptr)
            outcome->photo = *photo;
        RunGameCenterTaskOnMainThread(&StorePhotoAndAnswer, outcome);
    }

    void OnAuthenticateHandler(void* player, HostViewController* viewController, const GKError* error)
    {
        HandleAuthentication(static_cast<GKLocalPlayer*>(player), viewController, error);
    }

    void OnAuthenticateCompletion(void* player, const GKError* error)
    {
        HandleAuthentication(static_cast<GKLocalPlayer*>(player), nullptr, error);
    }
}

void AuthenticateLocalPlayer(GameCenterState& state)
{
    if (!state.supported)
        return AnswerAtOnce(0, kNotSupported);
    if (IsLocalPlayerAuthenticated(state))
        return AnswerAtOnce(1, nullptr);
    GKLocalPlayer& player = GKLocalPlayer::LocalPlayer();
    if (player.RespondsToSetAuthenticateHandler())
        player.SetAuthenticateHandler(&OnAuthenticateHandler, &player);
    else
        player.AuthenticateWithCompletionHandler(&OnAuthenticateCompletion, &player);
}

void HandleAuthentication(GKLocalPlayer* player, HostViewController* viewController, const GKError* error)
{
    if (viewController != nullptr)
        return RunGameCenterTaskOnMainThread(&ShowSignInView, viewController);
    // Goes ahead of the outcome: it runs at once on the main thread, or is handed over and so
    // dispatched before a queued result.
    RunGameCenterTaskOnMainThread(&EndSignInView, nullptr);
    // The player's state decides, not the error: an authenticated player goes on to the photo even
    // when an error is set.
    if (player != nullptr && player->IsAuthenticated())
        return player->LoadPhotoForSize(kSmallPhotoSize, &OnPhoto, nullptr);
    QueueGameCenterResultWithText(kAuthenticateResult, 0, error != nullptr ? error->localizedDescription : nullptr);
}

bool IsSignInViewShown() { return s_SignInViewShown; }
