/*
 * Runs sign-in against a scripted GameKit, where a GameKitSignInScript decides whether a view
 * appears, whether sign-in succeeds and what becomes of the photo. The tests call
 * AuthenticateLocalPlayer, let the framework answer through CompleteAndDispatch where the answer
 * is not immediate, and compare the recorded script calls and focus changes as text.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/Services/GameCenter/GameCenterAuthentication.h"
#include "Classes/Services/GameCenter/GameCenterShell.h"
#include "Classes/Services/GameCenter/GameCenterTestSupport.h"
#include "Classes/Services/GameCenter/GameKitLoading.h"
#include "Platform/GameKit/GameKitFramework.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace GameCenterTests
{
    using GameCenterAuthentication = GameCenterWithKit;

    // Packs both dimensions into one number, so a single comparison checks them: 40 by 30 gives 40
    // * 1000 + 30 = 40030. A wrapper without a native texture gives -1.
    int32_t SizeOf(ScriptingObjectPtr image)
    {
        const Texture2D* texture = static_cast<const Texture2D*>(Scripting::GetWrapperNativePtr(image));
        return texture != nullptr ? texture->GetDataWidth() * 1000 + texture->GetDataHeight() : -1;
    }

    TEST_F(GameCenterAuthentication, WithoutTheFrameworkEverythingAnswersAtOnceAndNeutrally)
    {
        SetGameKitInstalled(false);
        GameCenterState& state = GetGameCenterState();
        EXPECT_FALSE(state.supported);
        AuthenticateLocalPlayer(state);
        // No dispatch came before this, so the answer must have been delivered directly and not
        // queued.
        EXPECT_EQ((std::vector<std::string>{ "authenticate 0 GameCenter is not supported" }), Calls());
        EXPECT_EQ("", std::string(GetLocalPlayerAlias(state).c_str()));
        EXPECT_EQ("", std::string(GetLocalPlayerID(state).c_str()));
        // The placeholder is 76 by 76, hence 76 * 1000 + 76.
        EXPECT_EQ(76076, SizeOf(GetLocalPlayerImage(state)));
        // Signed out, every ask makes a new placeholder.
        EXPECT_NE(GetLocalPlayerImage(state), GetLocalPlayerImage(state));
        // A failed load is never retried.
        SetGameKitInstalled(true);
        LoadGameKit();
        EXPECT_EQ(nullptr, GetGameKitClass(kGameKitLocalPlayer));
    }

    TEST_F(GameCenterAuthentication, ASignInViewTakesTheFocusUntilTheOutcomeAndSuccessWaitsForThePhoto)
    {
        GameKitSignInScript script;
        script.showsView = true;
        script.alias = "Ada";
        script.photo.width = 40;
        script.photo.height = 30;
        GKLocalPlayer::LocalPlayer().SetSignInScript(script);
        GameCenterState& state = GetGameCenterState();
        AuthenticateLocalPlayer(state);
        // The handler has been installed but the framework has not answered yet, so no script call
        // may have been made.
        EXPECT_TRUE(Calls().empty());
        // The view, the outcome and the photo come in one frame; the answer
        // follows the photo.
        EXPECT_EQ("authenticate 1 null", CompleteAndDispatch());
        EXPECT_EQ((std::vector<std::string>{ "no focus", "focus" }), Focus());
        // The root still names the view it was given, so this checks which view was presented, and
        // the next line that it has been closed since.
        EXPECT_EQ(&GKLocalPlayer::LocalPlayer().GetSignInView(), Root().GetPresentedViewController());
        EXPECT_FALSE(IsSignInViewShown());
        EXPECT_EQ("Ada", std::string(GetLocalPlayerAlias(state).c_str()));
        EXPECT_EQ(40030, SizeOf(GetLocalPlayerImage(state)));
        // Signed in, the stored image is reused, so two asks give the same object.
        EXPECT_EQ(GetLocalPlayerImage(state), GetLocalPlayerImage(state));

        // Signed in: success at once, no handler installed again.
        Calls().clear();
        AuthenticateLocalPlayer(state);
        EXPECT_EQ((std::vector<std::string>{ "authenticate 1 null" }), Calls());
        EXPECT_EQ(1, GKLocalPlayer::LocalPlayer().GetHandlerInstallCount());
        // An empty frame shows that nothing was queued behind the direct answer.
        EXPECT_EQ("", CompleteAndDispatch());
    }

    TEST_F(GameCenterAuthentication, OutcomesReachTheScriptsInBothGenerations)
    {
        const struct
        {
            GameKitGeneration generation;
            bool succeeds;
            const char* errorText;
            bool photoFails;
            const char* answer;
            // Zero skips the image check, which the failing cases use.
            int32_t imageSize;
        } cases[] = {
            { kGameKitNewer, false, "The user cancelled.", false, "authenticate 0 The user cancelled.", 0 },
            { kGameKitOlder, false, nullptr, false, "authenticate 0 null", 0 },
            { kGameKitOlder, true, nullptr, false, "authenticate 1 null", 40030 },
            // A failed photo still signs in, with a placeholder.
            { kGameKitNewer, true, nullptr, true, "authenticate 1 null", 76076 },
        };
        for (const auto& c : cases)
        {
            // The cases share one player and one state, so both are cleared first, and the
            // generation is set before the state is asked for again.
            GKLocalPlayer::LocalPlayer().Reset();
            ForgetGameCenterState();
            SetGameKitGeneration(c.generation);
            GameKitSignInScript script;
            script.succeeds = c.succeeds;
            script.errorText = c.errorText;
            script.photoFails = c.photoFails;
            script.photo.width = 40;
            script.photo.height = 30;
            GKLocalPlayer::LocalPlayer().SetSignInScript(script);
            GameCenterState& state = GetGameCenterState();
            AuthenticateLocalPlayer(state);
            EXPECT_EQ(c.answer, CompleteAndDispatch()) << c.answer;
            // Only the newer generation goes through SetAuthenticateHandler; the older one is
            // given a completion handler, so its count stays 0.
            EXPECT_EQ(c.generation == kGameKitNewer ? 1 : 0, GKLocalPlayer::LocalPlayer().GetHandlerInstallCount());
            // No case asks for a view, so EndSignInView has to return without touching the focus.
            EXPECT_TRUE(Focus().empty());
            if (c.imageSize != 0)
            {
                EXPECT_EQ(c.imageSize, SizeOf(GetLocalPlayerImage(state))) << c.answer;
            }
        }
    }
}
