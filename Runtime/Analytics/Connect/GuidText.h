#pragma once
// The analytics' text of a GUID (user id, build and project GUIDs): its 16
// bytes as four little-endian 32-bit words, each as eight lower-case
// hexadecimal digits, 32 characters without separators.
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/GUID.h"

namespace TarvoEngine
{
namespace Connect
{
core::string GUIDToAnalyticsText(const GUID& guid);
} // namespace Connect
} // namespace TarvoEngine
