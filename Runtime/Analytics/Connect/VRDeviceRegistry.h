#pragma once
// The VR device definitions native plug-ins offer through the plug-in
// interface registry: a definition is kept only when the build enables a
// device of its name. The devices themselves belong to a VR module this
// engine does not have.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

namespace TarvoEngine
{
namespace Connect
{
constexpr uint64_t kVRDeviceInterfaceFirst = 0x3C1FEEFF22F14E65ull;
constexpr uint64_t kVRDeviceInterfaceSecond = 0x80CCBA4F19682DF3ull;

// A plug-in's device definition: 1216 bytes, the device name first.
struct VRDeviceDefinition
{
    char deviceName[64];
    uint8_t rest[1216 - 64];
};
static_assert(sizeof(VRDeviceDefinition) == 1216, "a device definition is 1216 bytes");

// The table plug-ins find under the interface identifier.
struct VRDeviceInterface
{
    void (*RegisterDevice)(const VRDeviceDefinition* definition);
    // Would hand over to the VR device module: nothing here.
    void (*ForwardToDeviceModule)(void* data);
};

typedef std::vector<VRDeviceDefinition, stl_allocator<VRDeviceDefinition, kMemVR>> VRDeviceList;

// Adds the table to the plug-in interface registry (when it exists).
void RegisterVRDeviceInterface();
// Copies of the kept definitions, in arrival order.
const VRDeviceList& GetRegisteredVRDevices();
void ClearRegisteredVRDevices();
} // namespace Connect
} // namespace TarvoEngine
