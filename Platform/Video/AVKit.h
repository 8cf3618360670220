#pragma once
// The player-view-controller framework stand-in, loaded at run time: its
// bundle path answers when the host switch says it is installed (on by
// default, as on every current system), and its one class is the player
// view controller. The controller presents a player full screen: while
// presented its view lies over the key window's view and takes its touches
// first. The host has no compositor, so the view shows nothing, and its
// player layer hands out the frame shown now. Methods an application installs on the class
// are function slots, empty until installed. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/Host/HostView.h"
#include "Platform/Host/HostViewController.h"
#include "Platform/Video/AVPlayerLayer.h"

class AVPlayer;

extern const char kAVKitFrameworkPath[];
extern const char kAVPlayerViewControllerClass[];
extern const char AVLayerVideoGravityResize[];
extern const char AVLayerVideoGravityResizeAspect[];
extern const char AVLayerVideoGravityResizeAspectFill[];

// The host's switch (tests, the test build).
void SetAVKitInstalled(bool installed);
// Whether the bundle at the path opens: only the installed framework's.
bool LoadAVKitBundle(const char* path);
void UnloadAVKitBundle();
bool IsAVKitBundleLoaded();
// Whether the loaded bundle has a class of this name; false for null.
bool AVKitClassExists(const char* name);

// Hears of the presented controller's transitions.
class UIViewControllerTransitioningDelegate
{
public:
    virtual ~UIViewControllerTransitioningDelegate() = default;
    // A dismissal of the controller has begun; the default animation is
    // always used, so nothing is answered.
    virtual void animationControllerForDismissedController(HostViewController* dismissed) = 0;
};

class AVPlayerViewControllerView : public HostView
{
public:
    AVPlayerLayer& GetLayer() { return m_Layer; }

private:
    AVPlayerLayer m_Layer;
};

class AVPlayerViewController : public HostViewController
{
public:
    const std::shared_ptr<AVPlayer>& GetPlayer() { return m_View.GetLayer().GetPlayer(); }
    void SetPlayer(const std::shared_ptr<AVPlayer>& player) { m_View.GetLayer().SetPlayer(player); }
    bool GetShowsPlaybackControls() const { return m_ShowsPlaybackControls; }
    void SetShowsPlaybackControls(bool shows) { m_ShowsPlaybackControls = shows; }
    const std::string& GetVideoGravity() const { return m_VideoGravity; }
    void SetVideoGravity(const std::string& gravity) { m_VideoGravity = gravity; }
    // Not owned.
    void SetTransitioningDelegate(UIViewControllerTransitioningDelegate* delegate) { m_TransitioningDelegate = delegate; }
    bool GetAllowsPictureInPicturePlayback() const { return m_AllowsPictureInPicture; }
    void setAllowsPictureInPicturePlayback(bool allows) { m_AllowsPictureInPicture = allows; }
    AVPlayerViewControllerView& GetView() { return m_View; }

    // The installed methods: the interface orientations (every one without
    // an installed method) and the status bar (shown without one).
    typedef int32_t (*SupportedInterfaceOrientationsMethod)(AVPlayerViewController& self);
    typedef bool (*PrefersStatusBarHiddenMethod)(AVPlayerViewController& self);
    static void InstallSupportedInterfaceOrientations(SupportedInterfaceOrientationsMethod method);
    static void InstallPrefersStatusBarHidden(PrefersStatusBarHiddenMethod method);
    int32_t supportedInterfaceOrientations();
    bool prefersStatusBarHidden();

    void WillBePresented() override;
    void WillBeDismissed() override;

private:
    AVPlayerViewControllerView m_View;
    bool m_ShowsPlaybackControls = true;
    std::string m_VideoGravity = AVLayerVideoGravityResizeAspect;
    UIViewControllerTransitioningDelegate* m_TransitioningDelegate = nullptr;
    bool m_AllowsPictureInPicture = true;
};
