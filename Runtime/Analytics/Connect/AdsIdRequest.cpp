#include "Runtime/Analytics/Connect/AdsIdRequest.h"

#include "Platform/Host/PlatformInfo.h"

namespace TarvoEngine
{
namespace Connect
{
bool AdsIdRequest::Request(IAdsIdListener* listener)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(listener);
    }
    AdvertisingInfo info;
    GetAdvertisingInfo(info);
    std::lock_guard<std::mutex> lock(mutex);
    adsId = info.advertisingIdentifier;
    trackingEnabled = info.trackingEnabled;
    for (IAdsIdListener* each : waiting)
        each->OnAdsIdReceived(adsId, trackingEnabled, error);
    waiting.clear();
    return true;
}
} // namespace Connect
} // namespace TarvoEngine
