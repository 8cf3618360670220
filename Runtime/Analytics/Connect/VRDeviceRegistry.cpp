/*
 * Takes device definitions from plug-ins through a table of function pointers and keeps those
 * whose name the build enables, ignoring case. Once the table is in the plug-in registry, calls
 * through it fill one process-wide list, which callers read by reference.
 */
#include "Runtime/Analytics/Connect/VRDeviceRegistry.h"

#include <cstring>
#include <strings.h>
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Plugins/PluginInterfaceRegistry.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
VRDeviceList s_VRDevices;

bool NamesMatch(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

void RegisterVRDevice(const VRDeviceDefinition* definition)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    if (definition == nullptr || build == nullptr)
        return;
    // The name is read only within its field.
    char name[sizeof(definition->deviceName) + 1];
    // A name may fill all 64 bytes without a terminator; the 65th byte of the copy ends it for
    // strcasecmp.
    std::memcpy(name, definition->deviceName, sizeof(definition->deviceName));
    name[sizeof(definition->deviceName)] = '\0';
    bool enabled = false;
    for (const core::string& device : build->enabledVRDevices)
        enabled = enabled || NamesMatch(device.c_str(), name);
    if (!enabled)
        return;
    // A definition with a kept name overwrites that entry in place, so the list stays in order of
    // first arrival.
    for (VRDeviceDefinition& kept : s_VRDevices)
        if (std::strncmp(kept.deviceName, name, sizeof(kept.deviceName)) == 0)
        {
            kept = *definition;
            return;
        }
    s_VRDevices.push_back(*definition);
}

void ForwardToNoDeviceModule(void*) {}

VRDeviceInterface s_VRDeviceInterface = { &RegisterVRDevice, &ForwardToNoDeviceModule };
} // namespace

void RegisterVRDeviceInterface()
{
    if (PluginInterfaceRegistry* registry = GetPluginInterfaceRegistry())
        registry->AddInterfaceByHalves(kVRDeviceInterfaceFirst, kVRDeviceInterfaceSecond, &s_VRDeviceInterface);
}

// A later registration may move the elements, so do not hold pointers into the list.
const VRDeviceList& GetRegisteredVRDevices() { return s_VRDevices; }

void ClearRegisteredVRDevices()
{
    s_VRDevices.clear();
    s_VRDevices.shrink_to_fit();
}
} // namespace Connect
} // namespace TarvoEngine
