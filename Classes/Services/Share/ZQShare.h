#pragma once
// The game's native share object: it presents the host's share sheet with
// the given items over the key window's root view controller, points its
// popover at a small rectangle of the root view on systems that have one,
// and covers the window with a spinner until the sheet has appeared. On a
// system older than the sheet it shows an alert instead. One object is
// current at a time: every share makes a new one, releasing the previous
// (and with it its sheet and spinner). Main thread only.
#include <cstdint>
#include <memory>
#include "Platform/Host/Sharing/HostActivityIndicatorView.h"
#include "Platform/Host/Sharing/HostActivityViewController.h"
#include "Platform/Host/Sharing/HostAlertView.h"

class ZQShare
{
public:
    // Presents the sheet with the one image.
    void _presentActivitySheetWithData(const std::shared_ptr<HostImage>& image);
    // Presents the sheet with the PNG data, then the text.
    void _presentActivitySheetWithArray(const void* data, size_t size, const char* text);
    // The system version is at least "6.0"; otherwise logs, shows the alert
    // and answers false.
    bool isVersionSupported();
    // Logs, stops the spinner and takes it off its view.
    void dismissLoadingSprite();

    const HostActivityViewController* GetSheet() const { return m_Sheet.get(); }
    const HostActivityIndicatorView* GetSpinner() const { return m_Spinner.get(); }
    const HostAlertView* GetAlert() const { return m_Alert.get(); }

private:
    void Present();

    std::unique_ptr<HostActivityViewController> m_Sheet;
    std::unique_ptr<HostActivityIndicatorView> m_Spinner;
    std::unique_ptr<HostAlertView> m_Alert;
};

// The current share object; null before the first share.
ZQShare* GetCurrentZQShare();
// Releases the current object (a new run).
void ReleaseCurrentZQShare();

// The game's two entry points, by these names. A negative length, or bytes
// missing for a positive one, is refused with an error line.
extern "C" void ZQShareImage(const uint8_t* bytes, int32_t length);
extern "C" void ZQShareImageWithText(const char* text, const uint8_t* bytes, int32_t length);
