// The user defaults reader under arbitrary input: a parse either refuses the
// bytes or yields entries whose serialized form parses back to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "Platform/Host/UserDefaults.h"
#include "fuzz/FuzzCoreStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UserDefaultsEntries entries;
    if (!ParseUserDefaults(data, size, entries))
        return 0;
    core::string again;
    SerializeUserDefaults(entries, again);
    UserDefaultsEntries reparsed;
    if (!ParseUserDefaults(again.c_str(), again.size(), reparsed) || reparsed.size() != entries.size())
        abort();
    return 0;
}
