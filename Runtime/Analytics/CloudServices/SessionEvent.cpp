/*
 * Creates events and counts their references down to deletion, with allocation and release both
 * under the kMemCloudService label.
 */
#include "Runtime/Analytics/CloudServices/SessionEvent.h"

#include "Runtime/Core/Memory/Memory.h"

namespace TarvoEngine
{
namespace CloudWebService
{
SessionEvent* SessionEvent::Create()
{
    return NewWithLabel<SessionEvent>(kMemCloudService);
}

void SessionEvent::Release()
{
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemCloudService);
}
} // namespace CloudWebService
} // namespace TarvoEngine
