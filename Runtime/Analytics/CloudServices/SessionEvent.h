#pragma once
// One queued analytics event: its JSON line, its flags and the form of the
// session it belongs to. Reference-counted with atomic counts: the queue,
// its jobs and the session each hold one.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace CloudWebService
{
class SessionEventManager;

// SessionEvent::flags bits.
enum SessionEventFlags : uint32_t
{
    kSessionEventFinishSession = 1u << 0,
    kSessionEventSaveSession = 1u << 1
};

// SessionEvent::kind values; any other is the configured form.
enum SessionEventKind : int32_t
{
    kSessionEventLineForm = 2,
    kSessionEventRawRequest = 3
};

struct SessionEvent
{
    // A new event holding one reference (label "CloudService").
    static SessionEvent* Create();
    void AddRef() { refCount.fetch_add(1, std::memory_order_acq_rel); }
    // The release that drops the last reference frees the event.
    void Release();

    // The event's JSON object on one line.
    core::string text{ kMemCloudService };
    // Target of a raw request (kind 3).
    core::string url{ kMemCloudService };
    uint32_t flags = 0;
    SessionEventManager* owner = nullptr;
    int32_t kind = 0;
    std::atomic<int32_t> refCount{ 1 };
};
} // namespace CloudWebService
} // namespace TarvoEngine
