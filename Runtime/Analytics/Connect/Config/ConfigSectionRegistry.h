#pragma once
// Hands each consumer its section of the configuration document: a map from
// section name to the callbacks registered on it (at most kMaxCallback a
// section). Shared by its holders through a reference count that starts at
// 1. Dispatch runs on the cloud worker thread.
#include <atomic>
#include <map>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Serialization/Json/JsonTypes.h"

namespace TarvoEngine
{
namespace Connect
{
// (user data, section name, the section's value in the document).
typedef CallbackArray<const core::string&, const JsonValue&> ConfigSectionCallbacks;
typedef ConfigSectionCallbacks::CallbackFunctionWithUserData ConfigSectionCallback;

class ConfigSectionRegistry
{
public:
    ConfigSectionRegistry() = default;
    ConfigSectionRegistry(const ConfigSectionRegistry&) = delete;
    ConfigSectionRegistry& operator=(const ConfigSectionRegistry&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_acq_rel); }
    // Frees the registry at the last release.
    void Release();

    // Made empty on first use.
    ConfigSectionCallbacks& GetSection(const core::string& name);
    // Parses the text; then, sections in name order, every section that has
    // callbacks and a member in the document gets them called in
    // registration order. False (nothing called) when the text does not
    // parse.
    bool Dispatch(const core::string& text);

private:
    typedef std::map<core::string, ConfigSectionCallbacks, std::less<core::string>,
        stl_allocator<std::pair<const core::string, ConfigSectionCallbacks>, kMemCloudService>> SectionMap;

    std::atomic<int32_t> refCount{ 1 };
    SectionMap sections;
};

// A 65th callback on a section is logged and not added.
void RegisterSectionCallback(ConfigSectionCallbacks& section, ConfigSectionCallback callback, const void* userData);
void UnregisterSectionCallback(ConfigSectionCallbacks& section, ConfigSectionCallback callback, const void* userData);
} // namespace Connect
} // namespace TarvoEngine
