/*
 * Picks the window's root controller and turns the interface, either for a script's request or on
 * the system's call. A turn records the new orientation, reshapes the window, tells the screen
 * manager and turns the game view's content; the view is laid out in the new bounds, and its
 * DidRotate then rebuilds stale surfaces and repaints. The root controller and the current
 * orientation are the state shared by all these paths, with 0 meaning that no orientation has been
 * set yet. Keyboard reorientation is started and finished around each full turn, so the two calls
 * must stay paired.
 */
#include "Classes/UI/TarvoViewControllers.h"

#include <cstring>
#include "Classes/Engine/PlatformBridges.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/PluginListeners.h"
#include "Classes/TarvoAppController.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/TarvoView.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/Host/HostLog.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

namespace
{
bool IsAutorotationRequested()
{
    const ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    return screen != nullptr && screen->IsAutorotationRequested();
}

int32_t RequestedScreenOrientation()
{
    const ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    return screen != nullptr ? screen->GetEffectiveOrientation() : 0;
}

// Null before the application controller exists (orientation arithmetic
// alone).
TarvoView* GameView()
{
    TarvoAppController* controller = TarvoAppController::Current();
    return controller != nullptr ? &controller->GetTarvoView() : nullptr;
}

// The window lays out the game view in its bounds (in screen units).
void LayOutGameView()
{
    const HostWindow* window = HostWindow::Main();
    TarvoView* view = GameView();
    // The view compares these bounds with its last size, which is how a reshaped window marks the
    // surfaces stale. It therefore has to run before the DidRotate that should rebuild them.
    if (window != nullptr && view != nullptr)
        view->LayoutSubviews(window->GetWidth(), window->GetHeight());
}

// The desktop window takes the orientation's shape; the screen manager hears
// the window's pixels and the orientation.
void TurnContent(int32_t orientation)
{
    HostWindow* window = HostWindow::Main();
    // An orientation outside 1 to 4 changes neither the window nor what the screen manager knows.
    if (window == nullptr || orientation < 1 || orientation > 4)
        return;
    const int32_t width = window->GetWidth();
    const int32_t height = window->GetHeight();
    const bool portrait = orientation <= 2;
    // A 1136 x 640 window turned to orientation 1 becomes 640 x 1136. Going from 3 to 4 keeps the
    // shape, and a square window is never resized.
    if ((portrait && width > height) || (!portrait && width < height))
        window->SetSize(height, width);
    // The drawable size is read after the resize, so the pixels reported belong to the new shape.
    if (ScreenManagerIPhone* screen = GetScreenManagerIPhone())
        screen->UpdateScreenFromShell(window->GetDrawableWidth(), window->GetDrawableHeight(), orientation);
}
}

int32_t SupportedInterfaceOrientations(TarvoViewControllerKind kind)
{
    switch (kind)
    {
        case kTarvoPortraitOnlyViewController: return 1 << 1;
        case kTarvoPortraitUpsideDownOnlyViewController: return 1 << 2;
        case kTarvoLandscapeRightOnlyViewController: return 1 << 3;
        case kTarvoLandscapeLeftOnlyViewController: return 1 << 4;
        case kTarvoDefaultViewController: break;
    }
    if (!IsAutorotationRequested())
        HostAssertionFailure("TarvoDefaultViewController should be used only if tarvo is set to autorotate");
    const ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    // Without a screen manager the mask stays 0, and ViewWillTransitionToSize then refuses every
    // turn of an auto-rotating root.
    const uint32_t allowed = screen != nullptr ? screen->GetAllowedAutorotation() : 0;
    int32_t mask = 0;
    // The allowed mask counts from bit 0 and the result from bit 1. Allowed 13 (bits 0, 2 and 3)
    // enables orientations 1, 3 and 4, giving 2 + 8 + 16 = 26.
    for (int32_t n = 1; n <= 4; ++n)
        if ((allowed & (1u << (n - 1))) != 0)
            mask |= 1 << n;
    return mask;
}

bool PrefersStatusBarHidden(const char* value)
{
    if (value == nullptr)
        return true;
    // The match is exact and case-sensitive: "NO" shows the bar, while "no" or "False" leaves it
    // hidden.
    return strcmp(value, "false") != 0 && strcmp(value, "NO") != 0 && strcmp(value, "0") != 0;
}

int32_t PreferredStatusBarStyle(const char* value)
{
    return value != nullptr && (strcmp(value, "UIStatusBarStyleBlackOpaque") == 0 || strcmp(value, "UIStatusBarStyleBlackTranslucent") == 0) ? 1 : 0;
}

int32_t PreferredScreenEdgesDeferringSystemGestures()
{
    // The edges add up as bits: top and right together give 1 + 8 = 9.
    return (TarvoDeferSystemGesturesTopEdge() ? 1 : 0) | (TarvoDeferSystemGesturesLeftEdge() ? 2 : 0)
        | (TarvoDeferSystemGesturesBottomEdge() ? 4 : 0) | (TarvoDeferSystemGesturesRightEdge() ? 8 : 0);
}

bool PrefersHomeIndicatorAutoHidden()
{
    return TarvoHideHomeButton();
}

// Has to agree with SupportedInterfaceOrientations and the table in Slot: the controller fixed to
// orientation n supports only bit n and sits in slot n. Landscape right is 3 and landscape left is
// 4.
int32_t OrientationOnAppearing(TarvoViewControllerKind kind)
{
    switch (kind)
    {
        case kTarvoPortraitOnlyViewController: return 1;
        case kTarvoPortraitUpsideDownOnlyViewController: return 2;
        case kTarvoLandscapeLeftOnlyViewController: return 4;
        case kTarvoLandscapeRightOnlyViewController: return 3;
        case kTarvoDefaultViewController: break;
    }
    return 0;
}

// Slot 0 is the auto-rotating controller and slots 1 to 4 are indexed by orientation. The index is
// not checked, so callers pass only 0 or a validated orientation. The result points into the
// member array and stays valid as long as this object does; the kind is filled in on first use.
TarvoViewController* TarvoViewControllers::Slot(int32_t slot)
{
    static const TarvoViewControllerKind kKinds[5] = { kTarvoDefaultViewController, kTarvoPortraitOnlyViewController,
        kTarvoPortraitUpsideDownOnlyViewController, kTarvoLandscapeRightOnlyViewController, kTarvoLandscapeLeftOnlyViewController };
    if (!m_Created[slot])
    {
        m_Controllers[slot].kind = kKinds[slot];
        m_Created[slot] = true;
    }
    return &m_Controllers[slot];
}

TarvoViewController* TarvoViewControllers::CreateRootViewController()
{
    TarvoViewController* controller = IsAutorotationRequested() ? Slot(0)
        : CreateRootViewControllerForOrientation(ClampOrientation(RequestedScreenOrientation()));
    // Before any rotation the controller's interface orientation is portrait,
    // or its fixed one.
    if (m_CurrentOrientation == 0 && controller != nullptr)
    {
        const int32_t appearing = OrientationOnAppearing(controller->kind);
        UpdateAppOrientation(ClampOrientation(appearing != 0 ? appearing : 1));
    }
    return controller;
}

void TarvoViewControllers::ChooseRootController()
{
    // The root stays null here, and CheckOrientationRequest chooses one when the first request
    // arrives.
    if (GetScreenManagerIPhone() == nullptr)
        return;
    m_Root = CreateRootViewController();
    SetHostKeyWindowRootViewController(m_Root);
}

// TransitionToViewController ignores a null controller, so a rejected orientation leaves the
// present root in place.
TarvoViewController* TarvoViewControllers::CreateRootViewControllerForOrientation(int32_t orientation)
{
    if (orientation == 0)
    {
        HostAssertionFailure("Bad UIInterfaceOrientation provided");
        return nullptr;
    }
    if (orientation < 1 || orientation > 4)
    {
        HostAssertionFailure("bad UIInterfaceOrientation provided");
        return nullptr;
    }
    return Slot(orientation);
}

void TarvoViewControllers::TransitionToViewController(TarvoViewController* controller)
{
    if (controller == nullptr)
        return;
    m_Root = controller;
    // What the host presents over (the share sheet) is the window's root.
    SetHostKeyWindowRootViewController(controller);
    // A fixed controller appearing sets its orientation.
    if (const int32_t appearing = OrientationOnAppearing(controller->kind))
        UpdateAppOrientation(appearing);
    // Laid out last because setting the orientation may have swapped the window's sides. The stale
    // mark this can leave is handled by the next DidRotate or RecreateGLESSurfaceIfNeeded.
    LayOutGameView();
}

void TarvoViewControllers::OrientInterface(int32_t orientation)
{
    // The same orientation is enough to stop only under a fixed root. If the auto-rotating
    // controller is in place at orientation 1 and a script locks portrait, the turn still runs so
    // that the fixed controller replaces it.
    if (orientation == m_CurrentOrientation && m_Root != nullptr && m_Root->kind != kTarvoDefaultViewController)
        return;
    // The rendering thread must be done with the frames of the old shape.
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (GetShellState().appReady && device != nullptr)
        device->FinishRendering();
    // The keyboard's hide during the turn is not the user's.
    KeyboardDelegate::Instance().StartReorientation();
    // Read before the next call overwrites the current orientation.
    const int32_t old = m_CurrentOrientation;
    InterfaceWillChangeOrientationTo(orientation);
    TransitionToViewController(CreateRootViewControllerForOrientation(orientation));
    InterfaceDidChangeOrientationFrom(old);
    KeyboardDelegate::Instance().FinishReorientation();
}

void TarvoViewControllers::CheckOrientationRequest()
{
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    // Without a pending request the check ends here, before any root is chosen.
    if (screen == nullptr || !screen->GetState().orientationRequested)
        return;
    // On a new run this may already do the whole job. For a request fixed to 3, the call picks
    // slot 3 and sets orientation 3, and OrientInterface(3) below then returns at once.
    if (m_Root == nullptr)
    {
        m_Root = CreateRootViewController();
        SetHostKeyWindowRootViewController(m_Root);
    }
    if (screen->IsAutorotationRequested())
    {
        // Going from a fixed root to the auto-rotating one keeps the current orientation, since
        // that controller sets none when it appears.
        if (m_Root == nullptr || m_Root->kind != kTarvoDefaultViewController)
            TransitionToViewController(CreateRootViewController());
    }
    else
        OrientInterface(ClampOrientation(RequestedScreenOrientation()));
    // Cleared also when the interface already had the requested orientation; otherwise the same
    // request would be handled again at every check.
    screen->ClearOrientationRequest();
}

void TarvoViewControllers::UpdateAppOrientation(int32_t orientation)
{
    m_CurrentOrientation = orientation;
    TurnContent(orientation);
    if (TarvoView* view = GameView())
    {
        // Passing 0 as the earlier orientation makes the content adopt this one outright instead
        // of adding a turn to its own.
        view->WillRotateToOrientation(orientation, 0);
        view->DidRotate();
    }
}

void TarvoViewControllers::InterfaceWillChangeOrientationTo(int32_t orientation)
{
    // Saved before it is overwritten, because the view works out the turn from both orientations.
    // If it is still 0, the content takes the new orientation as it is.
    const int32_t old = m_CurrentOrientation;
    m_CurrentOrientation = orientation;
    TurnContent(orientation);
    if (TarvoView* view = GameView())
        view->WillRotateToOrientation(orientation, old);
}

void TarvoViewControllers::InterfaceDidChangeOrientationFrom(int32_t)
{
    if (TarvoView* view = GameView())
        view->DidRotate();
}

void TarvoViewControllers::WillRotateToInterfaceOrientation(int32_t orientation)
{
    InterfaceWillChangeOrientationTo(orientation);
    KeyboardDelegate::Instance().StartReorientation();
    // Posted last, so listeners that ask find the new orientation already current and the window
    // already reshaped. The root controller is not changed by a system turn.
    TarvoPostViewControllerNotification("kTarvoInterfaceWillChangeOrientation");
}

void TarvoViewControllers::DidRotateFromInterfaceOrientation(int32_t orientation)
{
    // Must precede the call below: the layout marks the surfaces stale if the bounds changed, and
    // DidRotate reads that mark.
    LayOutGameView();
    InterfaceDidChangeOrientationFrom(orientation);
    KeyboardDelegate::Instance().FinishReorientation();
    TarvoPostViewControllerNotification("kTarvoInterfaceDidChangeOrientation");
}

void TarvoViewControllers::ViewWillTransitionToSize(const OrientationTransform& targetTransform)
{
    if (m_Root == nullptr)
        return;
    const int32_t from = ClampOrientation(m_CurrentOrientation);
    const int32_t to = ClampOrientation(OrientationAfterTransform(from, targetTransform));
    // A portrait-only root has mask 2, so a turn to orientation 3 (bit value 8) is refused before
    // any state or keyboard call is touched.
    if ((SupportedInterfaceOrientations(m_Root->kind) & (1 << to)) == 0)
        return;
    KeyboardDelegate::Instance().StartReorientation();
    InterfaceWillChangeOrientationTo(to);
    // The transition's completion: no animation runs on this host.
    LayOutGameView();
    InterfaceDidChangeOrientationFrom(from);
    KeyboardDelegate::Instance().FinishReorientation();
}

void TarvoViewControllers::Reset()
{
    for (int32_t slot = 0; slot < 5; ++slot)
    {
        m_Controllers[slot].ForgetPresentations();
        // Slot assigns the kind again the next time this slot is asked for, because its created
        // flag is cleared too.
        m_Controllers[slot].kind = kTarvoDefaultViewController;
        m_Created[slot] = false;
    }
    m_Root = nullptr;
    // The host holds its own reference to the root, so clearing the member alone would leave the
    // earlier run's controller on the window.
    SetHostKeyWindowRootViewController(nullptr);
    // Back at 0, the next CreateRootViewController sets a first orientation again.
    m_CurrentOrientation = 0;
}

TarvoViewControllers& GetTarvoViewControllers()
{
    // Built on the first call and kept until the program exits, so controller pointers stay valid
    // across Reset, although their contents are cleared.
    static TarvoViewControllers s_Controllers;
    return s_Controllers;
}
