/*
 * Keeps one process-wide active flag, atomic so threads can set and read it without a lock, and
 * posts route changes whatever that flag holds.
 */
#include "Platform/Video/AVAudioSession.h"

#include <atomic>
#include "Platform/Host/NotificationCenter.h"

const char AVAudioSessionRouteChangeNotification[] = "AVAudioSessionRouteChangeNotification";

namespace
{
    std::atomic<bool> s_Active{false};
}

void AVAudioSessionSetActive(bool active)
{
    s_Active.store(active);
}

bool AVAudioSessionIsActive()
{
    return s_Active.load();
}

void AVAudioSessionPostRouteChange()
{
    HostNotificationCenter::Default().Post(AVAudioSessionRouteChangeNotification, nullptr);
}
