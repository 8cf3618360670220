#pragma once
// Handing a URL to the system. Only absolute http, https and mailto URLs of
// printable ASCII are opened (no file, no custom scheme, no text that a
// program could read as an option); anything else is logged and ignored.
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

// "http://" or "https://" with a host, or "mailto:" with an address (scheme
// letters in any case); every character printable ASCII, no space.
bool IsOpenableURL(const char* url);

class IURLOpener
{
public:
    virtual ~IURLOpener() = default;
    // url has passed IsOpenableURL.
    virtual void Open(const char* url) = 0;
};

// The headless host's back end: records each URL, in order, and logs it.
class HeadlessURLOpener : public IURLOpener
{
public:
    typedef std::vector<core::string, stl_allocator<core::string, kMemUtility>> URLList;

    void Open(const char* url) override;
    const URLList& GetOpenedURLs() const { return m_Opened; }

private:
    URLList m_Opened;
};

// A desktop back end: starts "xdg-open" with the URL as its one argument,
// through posix_spawnp and never a shell. Finished children are reaped at the
// next open.
class DesktopURLOpener : public IURLOpener
{
public:
    void Open(const char* url) override;

private:
    static constexpr int kMaxPending = 16;
    void ReapFinished();

    int m_Pending[kMaxPending] = {};
    int m_PendingCount = 0;
};

// The installed back end; a headless opener until one is set.
IURLOpener& GetURLOpener();
// Null restores the headless opener. The opener is not owned.
void SetURLOpener(IURLOpener* opener);

// Hands an openable URL to the installed back end and answers true; logs and
// ignores any other text (null included).
bool OpenURL(const char* url);
