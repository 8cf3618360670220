#include "Runtime/Analytics/Connect/ApplicationInfo.h"

#include <cstdio>
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

#ifndef TARVO_BUNDLE_IDENTIFIER
#define TARVO_BUNDLE_IDENTIFIER "org.tarvo.game"
#endif

namespace TarvoEngine
{
namespace Connect
{
namespace
{
ProvisioningProfileSource s_ProfileSource = nullptr;
const char* s_ProbeExistsPath = nullptr;
const char* s_ProbeOpensPath = nullptr;

// The probe's two files, kept out of the program's plain strings: each byte
// XOR 0x5A, NUL-terminated after unscrambling.
const unsigned char kScrambleKey = 0x5A;
const unsigned char kScrambledExistsPath[] = { 0x75, 0x2a, 0x28, 0x33, 0x2c, 0x3b, 0x2e, 0x3f, 0x75, 0x2c, 0x3b, 0x28, 0x75, 0x29, 0x2e, 0x3b, 0x29, 0x32, 0x5a };
const unsigned char kScrambledOpensPath[] = { 0x75, 0x2a, 0x28, 0x33, 0x2c, 0x3b, 0x2e, 0x3f, 0x75, 0x2c, 0x3b, 0x28, 0x75, 0x36, 0x33, 0x38, 0x75, 0x3b, 0x2a, 0x2e, 0x5a };

core::string Unscramble(const unsigned char* scrambled)
{
    core::string path(kMemCloudService);
    for (size_t i = 0; (scrambled[i] ^ kScrambleKey) != 0; ++i)
        path.push_back(static_cast<char>(scrambled[i] ^ kScrambleKey));
    return path;
}

bool ProbeFindsSign()
{
    const core::string exists = s_ProbeExistsPath != nullptr ? core::string(s_ProbeExistsPath) : Unscramble(kScrambledExistsPath);
    if (PathExists(exists))
        return true;
    const core::string opens = s_ProbeOpensPath != nullptr ? core::string(s_ProbeOpensPath) : Unscramble(kScrambledOpensPath);
    if (FILE* file = std::fopen(opens.c_str(), "r"))
    {
        std::fclose(file);
        return true;
    }
    return false;
}
} // namespace

void SetProvisioningProfileSource(ProvisioningProfileSource source) { s_ProfileSource = source; }

void SetJailbreakProbePaths(const char* existsPath, const char* opensPath)
{
    s_ProbeExistsPath = existsPath;
    s_ProbeOpensPath = opensPath;
}

int32_t InstallModeOfProfile(const ProvisioningProfile* profile)
{
    if (profile == nullptr)
        return kInstallModeStore;
    if (profile->provisionsAllDevices)
        return kInstallModeEnterprise;
    if (profile->provisionedDeviceCount > 0)
        return profile->getTaskAllow ? kInstallModeDevelopment : kInstallModeAdHoc;
    return kInstallModeStore;
}

const char* InstallModeName(int32_t mode)
{
    static const char* const kNames[] = { "", "store", "dev_release", "adhoc", "enterprise", "editor" };
    return mode >= kInstallModeStore && mode <= kInstallModeEditor ? kNames[mode] : "";
}

const core::string& ApplicationInfo::GetBundleIdentifier()
{
    if (!bundleIdKnown)
    {
        bundleId = TARVO_BUNDLE_IDENTIFIER;
        bundleIdKnown = true;
    }
    return bundleId;
}

const core::string& ApplicationInfo::GetApplicationVersion()
{
    if (!appVersionKnown)
    {
        if (const PlayerSettings* settings = GetPlayerSettingsPtr())
            appVersion = settings->bundleVersion;
        appVersionKnown = true;
    }
    return appVersion;
}

int32_t ApplicationInfo::GetInstallMode()
{
    std::call_once(installModeOnce, [this] {
        ProvisioningProfile profile;
        const bool hasProfile = s_ProfileSource != nullptr && s_ProfileSource(profile);
        installMode = InstallModeOfProfile(hasProfile ? &profile : nullptr);
    });
    return installMode;
}

const core::string& ApplicationInfo::GetInstallStore()
{
    if (!installStoreKnown)
    {
        if (GetInstallMode() == kInstallModeStore)
            installStore = "Apple Store";
        installStoreKnown = true;
    }
    return installStore;
}

int32_t ApplicationInfo::GetJailbreakStatus()
{
    if (jailbreakStatus == kJailbreakUnknown)
        jailbreakStatus = ProbeFindsSign() ? kJailbreakSignFound : kJailbreakNoSign;
    return jailbreakStatus;
}
} // namespace Connect
} // namespace TarvoEngine
