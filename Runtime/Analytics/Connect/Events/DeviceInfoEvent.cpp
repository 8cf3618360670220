#include "Runtime/Analytics/Connect/Events/DeviceInfoEvent.h"

#include <xxhash.h>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/MotionSensors.h"
#include "Platform/Host/PlatformInfo.h"
#include "Runtime/Analytics/Connect/ApplicationInfo.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Platform/PlatformFacts.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
const uint32_t kDeviceInfoHashSeed = 0x8F37154B;

// Which capability sets which bit of gfx_tex, gfx_rt and gfx_flags.
const std::pair<bool GraphicsCaps::*, uint32_t> kTextureBits[] = {
    { &GraphicsCaps::has3DTextures, 1 }, { &GraphicsCaps::has2DArrayTextures, 2 }, { &GraphicsCaps::hasCubeArrayTextures, 3 },
    { &GraphicsCaps::hasSparseTextures, 4 }, { &GraphicsCaps::hasHalfFloatFiltering, 5 }, { &GraphicsCaps::hasFloatFiltering, 6 },
    { &GraphicsCaps::hasDepthTextureFiltering, 7 }, { &GraphicsCaps::hasSrgb, 8 }, { &GraphicsCaps::hasAnisotropy, 9 },
};
const std::pair<bool GraphicsCaps::*, uint32_t> kRenderTargetBits[] = {
    { &GraphicsCaps::hasRenderToCubemap, 1 }, { &GraphicsCaps::hasRenderTo3D, 2 }, { &GraphicsCaps::hasMsaaRenderTargets, 3 },
    { &GraphicsCaps::hasMipMappedRenderTextures, 4 }, { &GraphicsCaps::hasSampledDepthSurfaces, 5 }, { &GraphicsCaps::hasSampledMsaaTextures, 6 },
    { &GraphicsCaps::hasMsaaArrayRenderTargets, 7 }, { &GraphicsCaps::usesTopDownRenderTextures, 8 },
};
const std::pair<bool GraphicsCaps::*, uint32_t> kFeatureBits[] = {
    { &GraphicsCaps::hasInstancing, 2 }, { &GraphicsCaps::hasCompute, 3 }, { &GraphicsCaps::hasShadowMaps, 4 },
    { &GraphicsCaps::hasNativeShadowCompare, 5 }, { &GraphicsCaps::hasLinearRendering, 7 }, { &GraphicsCaps::hasGpuSkinning, 8 },
    { &GraphicsCaps::hasBlendMinMax, 9 }, { &GraphicsCaps::hasSeparateAlphaBlend, 10 }, { &GraphicsCaps::hasTimerQuery, 11 },
    { &GraphicsCaps::hasStereo, 12 }, { &GraphicsCaps::hasDepthTextures, 13 }, { &GraphicsCaps::hasPrePass, 16 },
    { &GraphicsCaps::hasDeferredShading, 17 }, { &GraphicsCaps::hasPerTargetBlend, 20 },
};

template<size_t N>
uint32_t BitsOf(const GraphicsCaps& caps, const std::pair<bool GraphicsCaps::*, uint32_t> (&table)[N])
{
    uint32_t bits = 1;
    for (const auto& entry : table)
        if (caps.*entry.first)
            bits |= 1u << entry.second;
    return bits;
}
} // namespace

DeviceInfoEvent::DeviceInfoEvent()
    : CloudServiceEvent("deviceInfo", 2)
{
    os_ver = GetOperatingSystem();
    if (ApplicationInfo* info = GetApplicationInfo())
    {
        app_ver = info->GetApplicationVersion();
        rooted_jailbroken = info->GetJailbreakStatus() == kJailbreakSignFound;
    }
    engine_ver = kEngineVersionString;
    if (const BuildSettings* build = GetBuildSettingsPtr())
        debug_build = build->isDebugBuild;
    // No VR device in this build: both names stay empty.
    device_info_hash = IdentityHash(os_ver, app_ver, engine_ver, rooted_jailbroken, debug_build, vr_device_name, vr_device_model);
}

DeviceInfoEvent::DeviceInfoEvent(const core::string& adsId, bool trackingEnabled)
    : CloudServiceEvent("deviceInfo", 2), advertisingForm(true), ads_tracking(trackingEnabled)
{
    adsid = adsId;
}

uint32_t DeviceInfoEvent::IdentityHash(const core::string& osVersion, const core::string& appVersion, const core::string& engineVersion,
    bool rootedJailbroken, bool debugBuild, const core::string& vrName, const core::string& vrModel)
{
    const core::string text = FormatString("%s%s%s%d%d%s%s", osVersion.c_str(), appVersion.c_str(), engineVersion.c_str(), rootedJailbroken ? 1 : 0,
        debugBuild ? 1 : 0, vrName.c_str(), vrModel.c_str());
    return XXH32(text.c_str(), text.size(), kDeviceInfoHashSeed);
}

core::string DeviceInfoEvent::VersionWithoutDriver(const core::string& version, const core::string& driver)
{
    core::string result = version;
    if (driver.empty())
        return result;
    const size_t at = result.find(driver);
    if (at != core::string::npos && at >= 2)
        result.erase(at - 1, driver.size() + 1);
    return result;
}

uint32_t DeviceInfoEvent::BuildFlagBits(bool hasBuildSettings, uint64_t value)
{
    if (!hasBuildSettings)
        return 0;
    return ((value & 0xFF) != 0 ? 1u : 0u) + (value < (1ull << 56) ? 9u : 1u);
}

void DeviceInfoEvent::FillDetails()
{
    make = "iPhonePlayer";
    if (const char* deviceModel = GetDeviceModel())
        model = deviceModel;
    if (const char* name = GetDeviceName())
        device_name = name;
    cpu = GetProcessorType();
    cpu_count = static_cast<uint32_t>(GetProcessorCount());
    cpu_freq = 0;
    ram = static_cast<uint32_t>(GetSystemMemoryMB());
    const GraphicsCaps& caps = GetGraphicsCaps();
    vram = static_cast<uint32_t>(caps.gfxMemoryMB);
    if (ScreenManager* screenManager = GetScreenManagerPtr())
    {
        screen = FormatString("%u x %u", static_cast<unsigned>(screenManager->GetWidth()), static_cast<unsigned>(screenManager->GetHeight()));
        dpi = static_cast<uint32_t>(screenManager->GetDPI());
    }
    lang = GetSystemLanguageCode(GetSystemLanguage());
    // Bits 1, 2 and 7 always; 0 with a gyroscope; 5 for a phone model. The
    // desktop host has no compass heading and no multi-touch game view
    // (bits 3, 4 and 6).
    const IHostMotionSensors* motion = GetHostMotionSensors();
    sensors = (motion != nullptr && motion->IsGyroAvailable() ? 1u : 0u) | (1u << 1) | (1u << 2) | (1u << 7) | (IsPhoneModel() ? 1u << 5 : 0u);
    const BuildSettings* build = GetBuildSettingsPtr();
    // The build settings carry no 64-bit value of their own here: 0.
    device_flags = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31) | (caps.hasStreamedBuffers ? 1u << 24 : 0u) | (caps.hasLargeDynamicBuffers ? 1u << 25 : 0u);
    device_flags += BuildFlagBits(build != nullptr, 0);
    if (ApplicationInfo* info = GetApplicationInfo())
    {
        app_name = info->GetBundleIdentifier();
        app_install_mode = InstallModeName(info->GetInstallMode());
        app_install_store = info->GetInstallStore();
    }
    if (build != nullptr)
    {
        app_build_ver = build->m_Version;
        vr_devices.assign(build->enabledVRDevices.begin(), build->enabledVRDevices.end());
        build_tags.assign(build->buildTags.begin(), build->buildTags.end());
    }
    // OpenGL ES names no device or vendor numbers: both stay 0.
    gfx_name = caps.rendererString;
    gfx_vendor = caps.vendorString;
    gfx_driver = caps.driverVersionString;
    gfx_ver = VersionWithoutDriver(caps.versionString, caps.driverVersionString);
    gfx_shader = static_cast<uint32_t>(caps.shaderLevel);
    const GfxDevice* device = GetGfxDeviceUnchecked();
    gfx_api = device != nullptr ? static_cast<uint32_t>(device->GetRenderer()) : 0u;
    gfx_tex = BitsOf(caps, kTextureBits);
    gfx_rt = BitsOf(caps, kRenderTargetBits);
    gfx_flags = BitsOf(caps, kFeatureBits) | (caps.npotSupport == 2 ? 1u << 1 : 0u) | (caps.maxRandomWriteTargets != 0 ? 1u << 6 : 0u) | (1u << 14) |
                (caps.maxRenderTargets > 0 ? 1u << 18 : 0u) | (!caps.usesReverseZ ? 1u << 21 : 0u) |
                (caps.hasShadowMaps && build != nullptr && build->hasShadows ? 1u << 22 : 0u);
    max_texture_size = caps.maxTextureSize;
    copy_texture_support = static_cast<uint32_t>(caps.copyTextureSupport);
    max_cubemap_size = caps.maxCubeMapSize;
    render_target_count = caps.maxRenderTargets;
}

void DeviceInfoEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    if (advertisingForm)
    {
        writer.Transfer(adsid, "adsid");
        writer.Transfer(ads_tracking, "ads_tracking");
        return;
    }
    writer.Transfer(os_ver, "os_ver");
    writer.Transfer(app_ver, "app_ver");
    writer.Transfer(rooted_jailbroken, "rooted_jailbroken");
    writer.Transfer(debug_build, "debug_build");
    if (!vr_device_name.empty())
        writer.Transfer(vr_device_name, "vr_device_name");
    if (!vr_device_model.empty())
        writer.Transfer(vr_device_model, "vr_device_model");
    if (!vr_devices.empty())
        writer.Transfer(vr_devices, "vr_devices");
    if (!build_tags.empty())
        writer.Transfer(build_tags, "build_tags");
    writer.Transfer(device_info_hash, "device_info_hash");
    writer.Transfer(make, "make");
    writer.Transfer(model, "model");
    writer.Transfer(device_name, "device_name");
    writer.Transfer(cpu, "cpu");
    writer.Transfer(cpu_count, "cpu_count");
    writer.Transfer(cpu_freq, "cpu_freq");
    writer.Transfer(ram, "ram");
    writer.Transfer(vram, "vram");
    writer.Transfer(screen, "screen");
    writer.Transfer(dpi, "dpi");
    writer.Transfer(lang, "lang");
    writer.Transfer(sensors, "sensors");
    writer.Transfer(device_flags, "flags");
    writer.Transfer(app_name, "app_name");
    writer.Transfer(app_install_mode, "app_install_mode");
    writer.Transfer(app_install_store, "app_install_store");
    writer.Transfer(app_build_ver, "app_build_ver");
    writer.Transfer(gfx_device_id, "gfx_device_id");
    writer.Transfer(gfx_device_vendor_id, "gfx_device_vendor_id");
    writer.Transfer(gfx_name, "gfx_name");
    writer.Transfer(gfx_vendor, "gfx_vendor");
    writer.Transfer(gfx_ver, "gfx_ver");
    writer.Transfer(gfx_driver, "gfx_driver");
    writer.Transfer(gfx_shader, "gfx_shader");
    writer.Transfer(gfx_api, "gfx_api");
    writer.Transfer(gfx_tex, "gfx_tex");
    writer.Transfer(gfx_rt, "gfx_rt");
    writer.Transfer(gfx_flags, "gfx_flags");
    writer.Transfer(max_texture_size, "max_texture_size");
    writer.Transfer(copy_texture_support, "copy_texture_support");
    writer.Transfer(max_cubemap_size, "max_cubemap_size");
    writer.Transfer(render_target_count, "render_target_count");
}
} // namespace Connect
} // namespace TarvoEngine
