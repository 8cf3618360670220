#pragma once
// The sample-data builder: the sample bundle's data folder made with the
// engine's own object model and written by the fixture writer (format 17,
// little-endian, type trees generated from the classes). Only objects of
// registered classes are written; the output depends on nothing but the
// options, so two builds give the same bytes.
//
// The folder holds:
//   "globalgamemanagers"          the global managers, slot i at path ID i + 1
//   "globalgamemanagers.assets"   a PreloadData as object 1
//   "level0"                      the GameObjects of kSampleLevelObjects
//   "sharedassets0.assets"        a PreloadData as object 1 (a scripted
//                                 build adds its prefabs after it)
//   "resources.assets"            the pixel camera overlay's shader (object
//                                 1) and material (object 2), which the
//                                 resource table names, and the GUI texture
//                                 shader (object 3), which the script mapper
//                                 names; only where the graphics module's
//                                 classes are registered
//   "tarvo default resources"     the built-in resources at the file IDs
//                                 the player's table gives them: the error
//                                 shader (17), the clear shader (68), and
//                                 the engine logo's texture (10403) and
//                                 sprite (10404, the whole texture), and
//                                 outside the table the sprite shader
//                                 (10760), the default sprite material
//                                 (10761, named by the graphics settings)
//                                 and the blits' copy shader (10762, named
//                                 by the script mapper); only where the
//                                 texture, sprite, shader and material
//                                 classes are registered
// Tools and tests only; the player never links it. Main thread, with the
// object model and the file system started.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

// What tests may change to get a broken variant of the data.
struct SampleDataOptions
{
    // False leaves "globalgamemanagers" out.
    bool globalGameManagers = true;
    // False puts a GameObject in place of the PreloadData of
    // "globalgamemanagers.assets".
    bool globalAssetsPreloadData = true;
    // True turns the splash screen on, over the background colour of
    // kSampleSplashBackground.
    bool splashScreen = false;
    // True fixes the player settings' default orientation to landscape left,
    // the shape of the headless screen; by default the player autorotates,
    // and a desktop window starts in portrait.
    bool landscapeLeft = false;
};

// The splash background of data built with splashScreen: bright enough for
// the overlay to darken it.
extern const float kSampleSplashBackground[4];

// The built-in resources file of the data folder.
extern const char kSampleBuiltinResourcesFileName[];
// The engine logo: a readable RGBA32 texture of this side whose centre is
// kSampleEngineLogoColor and whose corners are transparent.
constexpr int32_t kSampleEngineLogoSide = 64;
extern const uint8_t kSampleEngineLogoColor[4];

// One file of the data folder: its name there and its bytes.
struct SampleDataFile
{
    core::string name;
    dynamic_array<uint8_t> bytes;
};
typedef std::vector<SampleDataFile> SampleDataFiles;

// The GameObjects of "level0", parents before children: each with a
// Transform; parent is null for a root.
struct SampleLevelObject
{
    const char* name;
    const char* parent;
};
extern const SampleLevelObject kSampleLevelObjects[];
extern const size_t kSampleLevelObjectCount;

// The name the player data archive has in the data folder.
extern const char kSampleDataArchiveName[];

// Every file of the data folder, in the order above. False (with a logged
// error) when an object could not be made or written.
bool BuildSampleDataFiles(SampleDataFiles& files, const SampleDataOptions& options = SampleDataOptions());
// Writes the files into folder (created when missing).
bool BuildSampleData(const core::string& folder, const SampleDataOptions& options = SampleDataOptions());
// Packs the same files into folder/kSampleDataArchiveName (LZ4 blocks,
// serialized-file nodes), writing no loose file.
bool BuildSampleDataArchive(const core::string& folder, const SampleDataOptions& options = SampleDataOptions());
// Writes files into folder (created when missing), loose or packed as above.
bool WriteSampleDataFiles(const core::string& folder, const SampleDataFiles& files);
bool WriteSampleDataArchive(const core::string& folder, const SampleDataFiles& files);
