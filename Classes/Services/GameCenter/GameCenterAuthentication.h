#pragma once
// Signing the local player in. The outcome always reaches scripts as one
// call of "AuthenticateCallbackWrapper" (1 or 0, and the error text or
// null): at once without the service or when already signed in, otherwise
// queued, a success only once the photo request has ended. A sign-in view
// the framework hands over is presented and takes the focus away until the
// handler's next call.
#include "Classes/Services/GameCenter/GameCenterState.h"

void AuthenticateLocalPlayer(GameCenterState& state);
// What the framework's handler runs, on its thread; a null view is the
// outcome.
void HandleAuthentication(GKLocalPlayer* player, HostViewController* viewController, const GKError* error);
// Whether the sign-in view is on screen.
bool IsSignInViewShown();
