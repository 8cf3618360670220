#pragma once
// What the analytics events say about the application: its bundle
// identifier and version, how it was installed (store, development, ad hoc,
// enterprise) and whether the device shows a sign of a jailbreak. One record
// per process, made by the analytics module's init callback; each answer is
// worked out on first use and kept.
#include <cstdint>
#include <mutex>
#include "Runtime/Core/Strings/CoreString.h"

namespace TarvoEngine
{
namespace Connect
{
enum InstallMode : int32_t
{
    kInstallModeUnknown = 0,
    kInstallModeStore = 1,
    kInstallModeDevelopment = 2,
    kInstallModeAdHoc = 3,
    kInstallModeEnterprise = 4,
    kInstallModeEditor = 5
};

enum JailbreakStatus : int32_t
{
    kJailbreakUnknown = 0,
    kJailbreakSignFound = 1,
    kJailbreakNoSign = 2
};

// The embedded provisioning profile's facts the install mode rests on.
struct ProvisioningProfile
{
    bool provisionsAllDevices = false;
    size_t provisionedDeviceCount = 0;
    // The entitlements' "get-task-allow".
    bool getTaskAllow = false;
};

// The host's profile: false when the build carries none (always so here;
// tests install a source with a record).
typedef bool (*ProvisioningProfileSource)(ProvisioningProfile& profile);
void SetProvisioningProfileSource(ProvisioningProfileSource source);

// The mode a profile (null: none) gives.
int32_t InstallModeOfProfile(const ProvisioningProfile* profile);
// "store", "dev_release", "adhoc", "enterprise", "editor"; "" for others.
const char* InstallModeName(int32_t mode);

// Points the jailbreak probe at other files (tests); null restores the
// built-in pair.
void SetJailbreakProbePaths(const char* existsPath, const char* opensPath);

class ApplicationInfo
{
public:
    // The build setting TARVO_BUNDLE_IDENTIFIER.
    const core::string& GetBundleIdentifier();
    // The player settings' bundle version.
    const core::string& GetApplicationVersion();
    // Worked out once, whichever thread asks first.
    int32_t GetInstallMode();
    // "Apple Store" for a store install, else "".
    const core::string& GetInstallStore();
    int32_t GetJailbreakStatus();

private:
    core::string bundleId{ kMemCloudService };
    core::string appVersion{ kMemCloudService };
    core::string installStore{ kMemCloudService };
    int32_t installMode = kInstallModeUnknown;
    int32_t jailbreakStatus = kJailbreakUnknown;
    bool bundleIdKnown = false;
    bool appVersionKnown = false;
    bool installStoreKnown = false;
    std::once_flag installModeOnce;
};

// The process's record; null outside the analytics module's life.
ApplicationInfo* GetApplicationInfo();
// Puts another record in its place (tests); returns the one it replaced.
ApplicationInfo* ReplaceApplicationInfo(ApplicationInfo* info);
} // namespace Connect
} // namespace TarvoEngine
