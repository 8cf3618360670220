/*
 * Keeps the framework's installed and loaded state in file-wide flags, and shows or removes the
 * player controller's view. A class lookup succeeds after a load, which in turn needs the
 * installed flag. The two method slots are shared by every controller, so an installed function
 * gets the controller it is asked about as its argument.
 */
#include "Platform/Video/AVKit.h"

#include <cstring>

const char kAVKitFrameworkPath[] = "/System/Library/Frameworks/AVKit.framework";
const char kAVPlayerViewControllerClass[] = "AVPlayerViewController";
const char AVLayerVideoGravityResize[] = "AVLayerVideoGravityResize";
const char AVLayerVideoGravityResizeAspect[] = "AVLayerVideoGravityResizeAspect";
const char AVLayerVideoGravityResizeAspectFill[] = "AVLayerVideoGravityResizeAspectFill";

namespace
{
    bool s_Installed = true;
    bool s_Loaded = false;
    AVPlayerViewController::SupportedInterfaceOrientationsMethod s_SupportedInterfaceOrientations = nullptr;
    AVPlayerViewController::PrefersStatusBarHiddenMethod s_PrefersStatusBarHidden = nullptr;
    // Portrait, upside down, landscape left and right (bits 1 to 4).
    constexpr int32_t kAllInterfaceOrientations = 0x1E;
}

void SetAVKitInstalled(bool installed)
{
    // Uninstalling also unloads; installing again leaves the bundle unloaded until the next
    // LoadAVKitBundle.
    s_Installed = installed;
    if (!installed)
        s_Loaded = false;
}

bool LoadAVKitBundle(const char* path)
{
    // Each call replaces the loaded state, so a null or different path also unloads a bundle that
    // was loaded before.
    s_Loaded = s_Installed && path != nullptr && strcmp(path, kAVKitFrameworkPath) == 0;
    return s_Loaded;
}

void UnloadAVKitBundle()
{
    s_Loaded = false;
}

bool IsAVKitBundleLoaded()
{
    return s_Loaded;
}

bool AVKitClassExists(const char* name)
{
    return s_Loaded && name != nullptr && strcmp(name, kAVPlayerViewControllerClass) == 0;
}

void AVPlayerViewController::InstallSupportedInterfaceOrientations(SupportedInterfaceOrientationsMethod method)
{
    s_SupportedInterfaceOrientations = method;
}

void AVPlayerViewController::InstallPrefersStatusBarHidden(PrefersStatusBarHiddenMethod method)
{
    s_PrefersStatusBarHidden = method;
}

int32_t AVPlayerViewController::supportedInterfaceOrientations()
{
    return s_SupportedInterfaceOrientations != nullptr ? s_SupportedInterfaceOrientations(*this) : kAllInterfaceOrientations;
}

bool AVPlayerViewController::prefersStatusBarHidden()
{
    return s_PrefersStatusBarHidden != nullptr && s_PrefersStatusBarHidden(*this);
}

void AVPlayerViewController::WillBePresented()
{
    if (HostView* window = GetHostKeyWindowView())
    {
        // The frame is copied from the window's bounds at this moment; without a key window view
        // nothing is attached.
        m_View.SetFrame(window->GetBounds());
        window->AddSubview(&m_View);
    }
}

void AVPlayerViewController::WillBeDismissed()
{
    // The view is already out of the window when the delegate hears of the dismissal.
    m_View.RemoveFromSuperview();
    if (m_TransitioningDelegate != nullptr)
        m_TransitioningDelegate->animationControllerForDismissedController(this);
}
