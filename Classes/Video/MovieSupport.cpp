/*
 * Gives both playbacks the running controller's game view and its bounds, and resumes the engine
 * only if it is paused.
 */
#include "Classes/Video/MovieSupport.h"

#include "Classes/TarvoAppController.h"
#include "Classes/TarvoPause.h"

HostView* MovieRootView()
{
    TarvoAppController* controller = TarvoAppController::Current();
    return controller != nullptr ? &controller->GetTarvoView() : nullptr;
}

HostRect MovieRootViewBounds()
{
    const HostView* root = MovieRootView();
    return root != nullptr ? root->GetBounds() : HostRect();
}

void ResumeEngineAfterMovie()
{
    if (TarvoIsPaused())
        TarvoPause(0);
}
