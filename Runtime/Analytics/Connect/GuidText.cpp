#include "Runtime/Analytics/Connect/GuidText.h"

#include "Runtime/Core/Strings/StringUtilities.h"

namespace TarvoEngine
{
namespace Connect
{
// The words are in memory order on this little-endian machine.
core::string GUIDToAnalyticsText(const GUID& guid)
{
    return FormatString("%08x%08x%08x%08x", guid.data[0], guid.data[1], guid.data[2], guid.data[3]);
}
} // namespace Connect
} // namespace TarvoEngine
