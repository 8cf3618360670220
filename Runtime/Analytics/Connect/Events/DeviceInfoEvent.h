#pragma once
// deviceInfo: in its advertising form the advertising id and tracking flag
// only; in its full form the identity (versions, jailbreak, debug build,
// VR device, whose hash tells the client whether anything changed) and the
// details of the device, its screen and its graphics.
#include <cstdint>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"

namespace TarvoEngine
{
namespace Connect
{
class DeviceInfoEvent : public CloudWebService::CloudServiceEvent
{
public:
    typedef std::vector<core::string> Strings;

    // The full form's identity part, from the platform and the build.
    DeviceInfoEvent();
    // The advertising form.
    DeviceInfoEvent(const core::string& adsId, bool trackingEnabled);
    void WriteFields(JsonTreeWriter& writer) override;
    // The rest of the full form.
    void FillDetails();

    // XXH32 (seed 0x8F37154B) of "%s%s%s%d%d%s%s" over the identity.
    static uint32_t IdentityHash(const core::string& osVersion, const core::string& appVersion, const core::string& engineVersion,
        bool rootedJailbroken, bool debugBuild, const core::string& vrName, const core::string& vrModel);
    // The capabilities' version text without the driver text and the one
    // character before it, when the driver text starts at position 2 or
    // later.
    static core::string VersionWithoutDriver(const core::string& version, const core::string& driver);
    // The low bits of "flags" from the build settings' 64-bit value.
    static uint32_t BuildFlagBits(bool hasBuildSettings, uint64_t value);

    bool advertisingForm = false;
    core::string adsid{ kMemCloudService };
    bool ads_tracking = false;

    core::string os_ver{ kMemCloudService };
    core::string app_ver{ kMemCloudService };
    core::string engine_ver{ kMemCloudService };
    bool rooted_jailbroken = false;
    bool debug_build = false;
    core::string vr_device_name{ kMemCloudService };
    core::string vr_device_model{ kMemCloudService };
    Strings vr_devices;
    Strings build_tags;
    uint32_t device_info_hash = 0;
    core::string make{ kMemCloudService };
    core::string model{ kMemCloudService };
    core::string device_name{ kMemCloudService };
    core::string cpu{ kMemCloudService };
    uint32_t cpu_count = 0;
    uint32_t cpu_freq = 0;
    uint32_t ram = 0;
    uint32_t vram = 0;
    core::string screen{ kMemCloudService };
    uint32_t dpi = 0;
    core::string lang{ kMemCloudService };
    uint32_t sensors = 0;
    // "flags" in the JSON (the base's flags are the queue's).
    uint32_t device_flags = 0;
    core::string app_name{ kMemCloudService };
    core::string app_install_mode{ kMemCloudService };
    core::string app_install_store{ kMemCloudService };
    core::string app_build_ver{ kMemCloudService };
    int32_t gfx_device_id = 0;
    int32_t gfx_device_vendor_id = 0;
    core::string gfx_name{ kMemCloudService };
    core::string gfx_vendor{ kMemCloudService };
    core::string gfx_ver{ kMemCloudService };
    core::string gfx_driver{ kMemCloudService };
    uint32_t gfx_shader = 0;
    uint32_t gfx_api = 0;
    uint32_t gfx_tex = 0;
    uint32_t gfx_rt = 0;
    uint32_t gfx_flags = 0;
    int32_t max_texture_size = 0;
    uint32_t copy_texture_support = 0;
    int32_t max_cubemap_size = 0;
    int32_t render_target_count = 0;
};
} // namespace Connect
} // namespace TarvoEngine
