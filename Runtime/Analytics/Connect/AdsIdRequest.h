#pragma once
// The advertising identifier for the analytics: listeners wait in a list and
// all of them get the platform's answer, in the order they asked. One per
// process, made by the analytics module's init callback.
#include <mutex>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace Connect
{
class IAdsIdListener
{
public:
    // Called with the request's lock held.
    virtual void OnAdsIdReceived(const core::string& adsId, bool trackingEnabled, const core::string& error) = 0;
    virtual ~IAdsIdListener() {}
};

class AdsIdRequest
{
public:
    // Asks the platform and answers every waiting listener; true.
    bool Request(IAdsIdListener* listener);

private:
    core::string adsId{ kMemCloudService };
    bool trackingEnabled = false;
    // Empty when the identifier was obtained (no advertising here: always).
    core::string error{ kMemCloudService };
    std::vector<IAdsIdListener*> waiting;
    std::mutex mutex;
};

// The process's request; null outside the analytics module's life.
AdsIdRequest* GetAdsIdRequest();
} // namespace Connect
} // namespace TarvoEngine
