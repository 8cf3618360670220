#pragma once
// The game's remote settings: the "prefs" section of the configuration
// document as typed values by key. Refilled on the cloud worker under its
// lock; each refill has the scripts' RemoteSettings.CallOnUpdate called on
// the main thread.
#include <cstdint>
#include <map>
#include <mutex>
#include "Runtime/Analytics/Connect/Config/ConfigSectionRegistry.h"

namespace TarvoEngine
{
namespace Connect
{
struct RemoteSettingValue
{
    enum Kind : int32_t { kInteger = 0, kDouble = 1, kBool = 2, kString = 3 };
    Kind kind = kInteger;
    int32_t integer = 0;
    double number = 0.0;
    bool flag = false;
    core::string text{ kMemCloudService };
};

class RemoteSettingsStore
{
public:
    typedef std::map<core::string, RemoteSettingValue, std::less<core::string>,
        stl_allocator<std::pair<const core::string, RemoteSettingValue>, kMemCloudService>> Values;
    // Called on the main thread after each refill.
    typedef void (*UpdateNotice)();

    // Registers on the registry's "prefs" section.
    void Register(ConfigSectionRegistry& registry);
    void Unregister(ConfigSectionRegistry& registry);

    // Only an object refills the store: integers in the 32-bit range are
    // kind 0, other numbers kind 1, booleans 2, strings 3; null, arrays and
    // objects are skipped; a repeated name keeps its first value.
    void Update(const JsonValue& prefs);

    // A copy under the lock.
    Values GetValues();
    // The notice (the scripts' CallOnUpdate unless a test sets another).
    static void SetUpdateNotice(UpdateNotice notice);

private:
    static void OnPrefsSection(const void* store, const core::string& name, const JsonValue& prefs);

    Values values;
    std::mutex mutex;
    bool registered = false;
};
} // namespace Connect
} // namespace TarvoEngine
