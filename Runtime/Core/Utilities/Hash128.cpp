#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Strings/StringUtilities.h"

core::string Hash128ToString(const Hash128& hash)
{
    char text[2 * sizeof(hash.u64)];
    BytesToHexString(hash.u64, sizeof(hash.u64), text);
    return core::string(text, sizeof(text), kMemString);
}
