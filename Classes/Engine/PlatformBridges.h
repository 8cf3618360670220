#pragma once
// The small plain functions through which the engine asks the shell for
// device facts, folders, player settings and string conversions, and a few
// engine queries whose answer is fixed on this platform.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

// Device facts (UTF-8 texts that live to the end of the process).
const char* TarvoDeviceModel();
const char* TarvoDeviceName();
const char* TarvoSystemName();
const char* TarvoSystemVersion();
// The user documents and caches folders.
core::string TarvoDocumentsPath();
core::string TarvoCachesPath();
// Null: this host's bundles name no launch storyboard.
const char* TarvoGetLaunchScreenStoryboardName();

// The input manager's key code of a key name; 0 for "" (without a lookup)
// and for an unknown name.
int32_t TarvoStringToKey(const char* name);

// Header dictionaries of web requests: plain string maps. The creator
// releases what it created.
typedef std::map<core::string, core::string, std::less<core::string>, stl_allocator<std::pair<const core::string, core::string>, kMemString> > TarvoStringDictionary;
TarvoStringDictionary* TarvoCreateMutableDictionary(int32_t capacity);
void TarvoReleaseDictionary(TarvoStringDictionary* dictionary);
// Stores value under key; a later value for the same key replaces it.
void TarvoSetDictionaryEntry(TarvoStringDictionary& dictionary, const core::string& key, const core::string& value);

// The player settings' values; false or 0 while no player settings are
// loaded.
bool TarvoUseOSAutorotation();
int32_t TarvoGetAccelerometerFrequency();
int32_t TarvoGetAppBackgroundBehavior();
// Bits 1, 2, 4 and 8 of the settings' deferSystemGesturesMode.
bool TarvoDeferSystemGesturesTopEdge();
bool TarvoDeferSystemGesturesLeftEdge();
bool TarvoDeferSystemGesturesBottomEdge();
bool TarvoDeferSystemGesturesRightEdge();
bool TarvoHideHomeButton();

// Fixed answers: the main gyroscope is 0; only display 0 is rendered; the
// no-graphics start-up's platform flag is 1.
int32_t TarvoGetMainGyroIndex();
bool TarvoIsDisplayActive(int32_t displayIndex);
int32_t TarvoPlatformFlag();
