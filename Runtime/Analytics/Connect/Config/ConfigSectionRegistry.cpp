/*
 * Parses a configuration document and passes its top-level members to the callbacks registered
 * under their names, while a reference count decides when the registry frees itself.
 */
#include "Runtime/Analytics/Connect/Config/ConfigSectionRegistry.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/Json/JsonDocument.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"

namespace TarvoEngine
{
namespace Connect
{
void ConfigSectionRegistry::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemCloudService);
}

ConfigSectionCallbacks& ConfigSectionRegistry::GetSection(const core::string& name)
{
    // Map entries keep their address, so the returned reference stays valid as further sections
    // are added.
    return sections[name];
}

bool ConfigSectionRegistry::Dispatch(const core::string& text)
{
    // The reader refuses what is not whole, strict JSON (a NUL inside too).
    JsonTreeReader document(text.c_str(), text.size(), 0);
    if (document.HasParseError())
        return false;
    for (auto& section : sections)
    {
        if (!section.second.AnyRegistered())
            continue;
        // The value belongs to the local document, so a callback must copy what it wants to keep.
        if (const JsonValue* value = document.HasMember(section.first.c_str()))
            section.second.Invoke(section.first, *value);
    }
    return true;
}

void RegisterSectionCallback(ConfigSectionCallbacks& section, ConfigSectionCallback callback, const void* userData)
{
    section.Register(nullptr, callback, userData);
}

void UnregisterSectionCallback(ConfigSectionCallbacks& section, ConfigSectionCallback callback, const void* userData)
{
    section.Unregister(callback, userData);
}
} // namespace Connect
} // namespace TarvoEngine
