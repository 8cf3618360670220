#include "Runtime/Analytics/Connect/Events/AppEvents.h"

#include <ctime>
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace Connect
{
void AppInstallEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    if (!tarvo_ver.empty())
        writer.Transfer(tarvo_ver, "tarvo_ver");
    if (!app_ver.empty())
        writer.Transfer(app_ver, "app_ver");
}

void AppRunningEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    writer.Transfer(duration, "duration");
    writer.Transfer(local_time_offset, "local_time_offset");
}

int32_t LocalTimeOffsetMs()
{
    const time_t now = time(nullptr);
    tm utc;
    tm local;
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    // Both read back as local times, so the zone's offset is their gap.
    utc.tm_isdst = -1;
    const time_t utcAsLocal = mktime(&utc);
    const time_t localAgain = mktime(&local);
    return static_cast<int32_t>(difftime(utcAsLocal, localAgain) * 1000.0);
}
} // namespace Connect
} // namespace TarvoEngine
