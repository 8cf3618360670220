#pragma once
// The window's root view controller and with it the interface orientations
// the system may use: one auto-rotating controller, or one of four fixed to
// a single orientation, each created at most once and reused. Orientation
// requests from scripts (through the screen manager) are carried out before
// every frame by turning the content: the desktop window does not rotate, a
// portrait orientation gives it a portrait shape (width below height), a
// landscape one a landscape shape, and the screen manager hears the new
// size and orientation. Main thread only.
#include <cstdint>
#include "Classes/UI/OrientationSupport.h"
#include "Platform/Host/HostViewController.h"

enum TarvoViewControllerKind : int32_t
{
    kTarvoDefaultViewController,
    kTarvoPortraitOnlyViewController,
    kTarvoPortraitUpsideDownOnlyViewController,
    kTarvoLandscapeRightOnlyViewController,
    kTarvoLandscapeLeftOnlyViewController
};

struct TarvoViewController : HostViewController
{
    TarvoViewControllerKind kind = kTarvoDefaultViewController;
};

// The mask of orientations n (bit 1 << n) a controller supports: the fixed
// ones their own; the auto-rotating one every orientation that the screen
// manager's allowed mask enables (an assertion failure first when the
// screen manager does not request auto-rotation).
int32_t SupportedInterfaceOrientations(TarvoViewControllerKind kind);
// The orientation a fixed controller sets when it appears; 0 for the
// auto-rotating one.
int32_t OrientationOnAppearing(TarvoViewControllerKind kind);

// What every controller answers the system. The bundle's information
// record gives the status bar: hidden unless "UIStatusBarHidden" is false
// (this host's bundles have no such record, so it is hidden), style 1 for
// "UIStatusBarStyleBlackOpaque" or "UIStatusBarStyleBlackTranslucent", else
// 0; the player settings give the edges that defer system gestures (1 top,
// 2 left, 4 bottom, 8 right) and the home indicator's auto-hiding.
bool PrefersStatusBarHidden(const char* statusBarHiddenValue);
int32_t PreferredStatusBarStyle(const char* statusBarStyleValue);
int32_t PreferredScreenEdgesDeferringSystemGestures();
bool PrefersHomeIndicatorAutoHidden();

class TarvoViewControllers
{
public:
    // Slot 0 when auto-rotation is requested, else the fixed controller of
    // the requested orientation; the first choice also sets the current
    // orientation.
    TarvoViewController* CreateRootViewController();
    // 1-4; any other value is an assertion failure and answers null.
    TarvoViewController* CreateRootViewControllerForOrientation(int32_t orientation);
    // The first root, at launch (CreateRootViewController); none before the
    // screen manager exists (the first request chooses it then).
    void ChooseRootController();
    void TransitionToViewController(TarvoViewController* controller);
    // Forced rotation to orientation.
    void OrientInterface(int32_t orientation);
    // Carries out a pending request of the screen manager, then clears it.
    void CheckOrientationRequest();

    // The first orientation: the game view's content takes it as it is.
    void UpdateAppOrientation(int32_t orientation);
    // Around every turn of the interface (forced or by the system): the game
    // view's content follows the turn, and after it the view recreates its
    // surfaces when its bounds changed and runs one frame.
    void InterfaceWillChangeOrientationTo(int32_t orientation);
    void InterfaceDidChangeOrientationFrom(int32_t orientation);

    // The system's rotation handlers (the host calls them when the system
    // turns the interface). The older pair tells view-controller listeners
    // before and after the turn; the size transition turns the current
    // orientation by the transition's transform when the root controller
    // supports the result, and tells no listener.
    void WillRotateToInterfaceOrientation(int32_t orientation);
    void DidRotateFromInterfaceOrientation(int32_t orientation);
    void ViewWillTransitionToSize(const OrientationTransform& targetTransform);

    int32_t GetCurrentOrientation() const { return m_CurrentOrientation; }
    TarvoViewController* GetRootController() const { return m_Root; }
    // Forgets every controller and the orientation (a new run).
    void Reset();

private:
    TarvoViewController* Slot(int32_t slot);

    TarvoViewController m_Controllers[5] = {};
    bool m_Created[5] = {};
    TarvoViewController* m_Root = nullptr;
    int32_t m_CurrentOrientation = 0;
};

// The application controller's one set.
TarvoViewControllers& GetTarvoViewControllers();
