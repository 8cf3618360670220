/*
 * Shows the system share sheet for PNG bytes, with or without text. The entry points check the
 * bytes, replace the one current ZQShare and let it build a sheet, which Present puts over the key
 * window's root controller with a spinner on top of the root view. The end of the presentation
 * calls back into that object to take the spinner away. The object owns the sheet, the spinner and
 * the alert, so it must stay alive while they are on screen.
 */
#include "Classes/Services/Share/ZQShare.h"

#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/HostView.h"
#include "Platform/Host/HostViewController.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    constexpr const char* kFirstSheetVersion = "6.0";
    constexpr const char* kFirstPopoverVersion = "8.0";
    constexpr HostRect kPopoverSourceRect{ 100.0, 100.0, 5.0, 5.0 };
    constexpr const char* kUnsupportedLog = "This version of iOS is not supported activity sheet is only present with devices iOS 6+!";
    constexpr const char* kUnsupportedTitle = "Share is not supported";
    constexpr const char* kUnsupportedMessage =
        "Share is not supported on devices with software older than iOS 6, please update to the most current iOS software if your device is eligible to use sharing!";
    constexpr const char* kUnsupportedButton = "Ok";

    std::unique_ptr<ZQShare>& Current()
    {
        static std::unique_ptr<ZQShare> s_Current;
        return s_Current;
    }

    // The previous object goes first, so its sheet leaves the root
    // controller before the new one is presented.
    ZQShare& NewCurrent()
    {
        Current().reset();
        Current() = std::make_unique<ZQShare>();
        return *Current();
    }

    // The presentation hands back the plain pointer it was given in Present, so that ZQShare must
    // still exist when this runs.
    void DismissAfterPresentation(void* share) { static_cast<ZQShare*>(share)->dismissLoadingSprite(); }

    bool CheckBytes(const uint8_t* bytes, int32_t length, const char* entry)
    {
        // A null pointer passes only together with a length of 0; a negative length never does.
        if (length >= 0 && (bytes != nullptr || length == 0))
            return true;
        ErrorString(Format("%s: no PNG data to share (length %d)", entry, length).c_str());
        return false;
    }
}

bool ZQShare::isVersionSupported()
{
    // Versions are compared as numbers, part by part: as text, "10.3" would sort before "6.0".
    if (CompareVersionsNumerically(GetDeviceSystemVersion(), kFirstSheetVersion) >= 0)
        return true;
    LogString(kUnsupportedLog);
    // Kept in a member because the alert stays on screen after this method returns.
    m_Alert = std::make_unique<HostAlertView>(kUnsupportedTitle, kUnsupportedMessage);
    m_Alert->AddButton(kUnsupportedButton);
    m_Alert->Show();
    return false;
}

void ZQShare::_presentActivitySheetWithData(const std::shared_ptr<HostImage>& image)
{
    m_Sheet = std::make_unique<HostActivityViewController>();
    m_Sheet->AddImage(image);
    Present();
}

void ZQShare::_presentActivitySheetWithArray(const void* data, size_t size, const char* text)
{
    m_Sheet = std::make_unique<HostActivityViewController>();
    m_Sheet->AddData(data, size);
    m_Sheet->AddText(text);
    Present();
}

void ZQShare::Present()
{
    if (!isVersionSupported())
    {
        // The sheet was built before the version check, so it is dropped here unseen.
        m_Sheet.reset();
        return;
    }
    HostViewController* root = GetHostKeyWindowRootViewController();
    HostView* rootView = GetHostKeyWindowView();
    if (root == nullptr || rootView == nullptr)
    {
        ErrorString("ZQShare: there is no key window to present the share sheet over");
        m_Sheet.reset();
        return;
    }
    // The spinner goes up only after a successful start, since the callback passed here is what
    // removes it.
    if (!root->PresentViewController(m_Sheet.get(), true, &DismissAfterPresentation, this))
        return;
    // From this version the sheet can appear as a popover, which needs a view and a rectangle to
    // point at: here a 5 by 5 square at 100, 100 in the root view.
    if (CompareVersionsNumerically(GetDeviceSystemVersion(), kFirstPopoverVersion) >= 0)
        m_Sheet->SetPopoverSource(rootView, kPopoverSourceRect);
    m_Spinner = std::make_unique<HostActivityIndicatorView>(rootView->GetFrame());
    m_Spinner->StartAnimating();
    rootView->AddSubview(m_Spinner.get());
}

void ZQShare::dismissLoadingSprite()
{
    LogString("Dismissing loading sprite");
    // Without a spinner, as when no presentation was started, there is nothing to remove.
    if (m_Spinner == nullptr)
        return;
    m_Spinner->StopAnimating();
    // The object itself stays in m_Spinner, so a second call repeats these two steps on it.
    m_Spinner->RemoveFromSuperview();
}

// Null before the first share and again after a release.
ZQShare* GetCurrentZQShare() { return Current().get(); }
void ReleaseCurrentZQShare() { Current().reset(); }

extern "C" void ZQShareImage(const uint8_t* bytes, int32_t length)
{
    // Checked before NewCurrent, so a refused call leaves the share already on screen alone.
    if (!CheckBytes(bytes, length, "ZQShareImage"))
        return;
    ZQShare& share = NewCurrent();
    LogString(Format("Length is %lu", static_cast<unsigned long>(length)).c_str());
    // The bytes are decoded into an image here, whereas the variant with text passes them to the
    // sheet undecoded.
    std::shared_ptr<HostImage> image = HostImage::FromPNGData(bytes, static_cast<size_t>(length));
    share._presentActivitySheetWithData(image);
}

extern "C" void ZQShareImageWithText(const char* text, const uint8_t* bytes, int32_t length)
{
    if (!CheckBytes(bytes, length, "ZQShareImageWithText"))
        return;
    ZQShare& share = NewCurrent();
    share._presentActivitySheetWithArray(bytes, static_cast<size_t>(length), text != nullptr ? text : "");
}
