/*
 * Answers the engine's questions to the shell by forwarding to the host, by reading the player
 * settings or with a constant. The settings getters fetch the pointer afresh on each call and test
 * it before use, so none of them depends on settings being loaded. Nothing is remembered between
 * calls; the one object a caller must give back is a dictionary, which goes from creation through
 * its entries to release.
 */
#include "Classes/Engine/PlatformBridges.h"
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/PlatformInfo.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace
{
    // Tests one edge's bit of the mask. With a mode of 5 (1 + 4) the top and bottom edges answer
    // true, while left (2) and right (8) answer false.
    bool DeferBit(int32_t bit)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && (settings->deferSystemGesturesMode & bit) != 0;
    }
}

const char* TarvoDeviceModel()
{
    return GetDeviceModel();
}

const char* TarvoDeviceName()
{
    return GetDeviceName();
}

const char* TarvoSystemName()
{
    return GetDeviceSystemName();
}

const char* TarvoSystemVersion()
{
    return GetDeviceSystemVersion();
}

core::string TarvoDocumentsPath()
{
    return core::string(GetDocumentsPath(), kMemString);
}

core::string TarvoCachesPath()
{
    return core::string(GetCachesPath(), kMemString);
}

const char* TarvoGetLaunchScreenStoryboardName()
{
    return GetLaunchStoryboardName();
}

int32_t TarvoStringToKey(const char* name)
{
    // Null has to be ruled out first, since name[0] and the string built below both read through
    // the pointer.
    if (name == nullptr || name[0] == '\0')
        return 0;
    return StringToKey(core::string(name, kMemTempAlloc));
}

// The capacity is ignored: a std::map allocates node by node and has nothing to reserve.
TarvoStringDictionary* TarvoCreateMutableDictionary(int32_t)
{
    return new (kMemString, alignof(TarvoStringDictionary), __FILE__, __LINE__) TarvoStringDictionary();
}

void TarvoReleaseDictionary(TarvoStringDictionary* dictionary)
{
    if (dictionary == nullptr)
        return;
    // Undoes the labelled new by hand: the destructor gives up the entries while the map is still
    // intact, then the block goes back under the label it was allocated with.
    dictionary->~TarvoStringDictionary();
    FreeWithLabel(dictionary, kMemString);
}

void TarvoSetDictionaryEntry(TarvoStringDictionary& dictionary, const core::string& key, const core::string& value)
{
    dictionary[key] = value;
}

bool TarvoUseOSAutorotation()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->useOSAutorotation;
}

int32_t TarvoGetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->accelerometerFrequency : 0;
}

int32_t TarvoGetAppBackgroundBehavior()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->iosAppInBackgroundBehavior : 0;
}

bool TarvoDeferSystemGesturesTopEdge()
{
    return DeferBit(1);
}

bool TarvoDeferSystemGesturesLeftEdge()
{
    return DeferBit(2);
}

bool TarvoDeferSystemGesturesBottomEdge()
{
    return DeferBit(4);
}

bool TarvoDeferSystemGesturesRightEdge()
{
    return DeferBit(8);
}

bool TarvoHideHomeButton()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->hideHomeButton;
}

int32_t TarvoGetMainGyroIndex()
{
    return 0;
}

bool TarvoIsDisplayActive(int32_t displayIndex)
{
    return displayIndex == 0;
}

int32_t TarvoPlatformFlag()
{
    return 1;
}
