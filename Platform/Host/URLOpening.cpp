/*
 * Lets absolute http, https and mailto URLs through and hands them to the current opener. That is
 * the headless one, which records and logs the URL, until SetURLOpener installs another. The
 * desktop opener starts xdg-open as a child process without waiting for it, and collects finished
 * children on a later Open.
 */
#include "Platform/Host/URLOpening.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include "Runtime/Core/Logging/LogAssert.h"

extern char** environ;

namespace
{
bool IsPrintableASCII(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Refuses control characters, the space, DEL and every byte from 0x80 up, so other
        // characters must arrive percent-encoded.
        if (static_cast<unsigned char>(*c) <= 0x20 || static_cast<unsigned char>(*c) >= 0x7F)
            return false;
    }
    return true;
}

// The text after "scheme:" when url starts with it in any letter case, else
// null.
const char* AfterScheme(const char* url, const char* scheme)
{
    const size_t length = strlen(scheme);
    return strncasecmp(url, scheme, length) == 0 && url[length] == ':' ? url + length + 1 : nullptr;
}

// Accepts the null that AfterScheme gives for another scheme. "//a/b" has a host; "///b" and
// "//?q" do not.
bool HasHost(const char* afterScheme)
{
    return afterScheme != nullptr && strncmp(afterScheme, "//", 2) == 0 && afterScheme[2] != '\0' && strchr("/?#", afterScheme[2]) == nullptr;
}

HeadlessURLOpener s_HeadlessOpener;
IURLOpener* s_Opener = nullptr;
}

bool IsOpenableURL(const char* url)
{
    if (url == nullptr || !IsPrintableASCII(url))
        return false;
    if (HasHost(AfterScheme(url, "http")) || HasHost(AfterScheme(url, "https")))
        return true;
    const char* address = AfterScheme(url, "mailto");
    return address != nullptr && *address != '\0';
}

void HeadlessURLOpener::Open(const char* url)
{
    m_Opened.emplace_back(url, kMemUtility);
    LogString((core::string("Opening URL ") + url).c_str());
}

void DesktopURLOpener::Open(const char* url)
{
    // Done first, so that finished children free their places before the new one needs one.
    ReapFinished();
    char program[] = "xdg-open";
    char* const argv[] = { program, const_cast<char*>(url), nullptr };
    pid_t child = 0;
    // posix_spawnp returns the error number itself, which is why strerror gets result and not
    // errno.
    const int result = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (result != 0)
    {
        ErrorString((core::string("Could not start xdg-open for ") + url + ": " + strerror(result)).c_str());
        return;
    }
    if (m_PendingCount < kMaxPending)
        m_Pending[m_PendingCount++] = child;
}

void DesktopURLOpener::ReapFinished()
{
    int kept = 0;
    for (int i = 0; i < m_PendingCount; ++i)
    {
        int status = 0;
        const pid_t result = waitpid(m_Pending[i], &status, WNOHANG);
        // Zero means the child is still running, and an interrupted call is tried again next time;
        // other results drop the entry. Kept entries move to the front, and kept never passes i,
        // so no unread entry is overwritten.
        if (result == 0 || (result < 0 && errno == EINTR))
            m_Pending[kept++] = m_Pending[i];
    }
    m_PendingCount = kept;
}

IURLOpener& GetURLOpener()
{
    return s_Opener != nullptr ? *s_Opener : s_HeadlessOpener;
}

// Only the pointer is stored, so the opener must outlive its use here; null brings back the
// headless one.
void SetURLOpener(IURLOpener* opener)
{
    s_Opener = opener;
}

bool OpenURL(const char* url)
{
    if (!IsOpenableURL(url))
    {
        WarningString((core::string("URL not opened: only absolute http, https and mailto URLs are, not '") + (url != nullptr ? url : "") + "'").c_str());
        return false;
    }
    GetURLOpener().Open(url);
    return true;
}
