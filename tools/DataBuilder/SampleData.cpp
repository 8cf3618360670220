/*
 * Produces the sample data in two stages: the files are first built as bytes in a SampleDataFiles
 * list, and only a complete list goes on to disk, as loose files or as the nodes of one archive.
 * The order of the list is also the order of the archive's nodes. A step that fails ends the work
 * with false, so BuildSampleData and BuildSampleDataArchive touch the folder only once all the
 * bytes exist.
 */
#include "tools/DataBuilder/SampleData.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageCreator.h"
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "tools/DataBuilder/DataBuilderParts.h"

const char kSampleDataArchiveName[] = "data.tarvo3d";

// The archive's data in LZ4 chunks of this size.
static const uint64_t kArchiveBlockSize = 128 * 1024;

// The write call stands in the caller's argument list, so it has run and filled file.bytes by the
// time this body starts; written is its result. On success the bytes move into the list and are
// not copied.
bool AddSampleFile(SampleDataFiles& files, const char* name, bool written, SampleDataFile& file)
{
    if (!written)
    {
        ErrorString(FormatString("Sample data: \"%s\" could not be written.", name).c_str());
        return false;
    }
    file.name = name;
    files.push_back(std::move(file));
    // The caller reuses one file for all its writes, so the moved-from value is replaced with an
    // empty one.
    file = SampleDataFile();
    return true;
}

void OrientLandscapeLeft(Object& manager)
{
    const int32_t kLandscapeLeftSetting = 3;
    // Objects of other classes fail the cast and stay as they are.
    if (PlayerSettings* settings = dynamic_cast<PlayerSettings*>(&manager))
        settings->defaultScreenOrientation = kLandscapeLeftSetting;
}

bool BuildSampleDataFiles(SampleDataFiles& files, const SampleDataOptions& options)
{
    files.clear();
    SampleObjects objects;
    SampleResources resources;
    // One answer decides both what the resource table is given and whether the resources file is
    // added, so the two agree.
    const bool withResources = CanMakeSampleResources();
    if (withResources && !MakeSampleResources(objects, resources))
        return false;
    SampleDataFile file;
    if (options.globalGameManagers
        && !AddSampleFile(files, "globalgamemanagers", WriteGlobalGameManagers(file.bytes, nullptr, withResources ? &resources : nullptr, options.splashScreen,
                                                                      options.landscapeLeft ? &OrientLandscapeLeft : nullptr),
            file))
        return false;
    return AddSampleFile(files, kGlobalAssetsFileName, WriteGlobalGameManagersAssets(options.globalAssetsPreloadData, file.bytes), file)
        && AddSampleFile(files, "level0", WriteLevel0(file.bytes), file)
        && AddSampleFile(files, kSharedAssetsFileName, WriteSharedAssets0(file.bytes), file)
        && (!withResources || AddSampleFile(files, kResourcesFileName, WriteResourcesAssets(resources, file.bytes), file))
        && AddSampleBuiltinResourcesFile(files);
}

bool WriteSampleDataFiles(const core::string& folder, const SampleDataFiles& files)
{
    if (!CreateDirectoryRecursive(folder))
        return false;
    for (const SampleDataFile& file : files)
        if (!WriteBytesToFile(file.bytes.data(), file.bytes.size(), JoinPath(folder, file.name)))
            return false;
    return true;
}

bool BuildSampleData(const core::string& folder, const SampleDataOptions& options)
{
    SampleDataFiles files;
    return BuildSampleDataFiles(files, options) && WriteSampleDataFiles(folder, files);
}

bool BuildSampleDataArchive(const core::string& folder, const SampleDataOptions& options)
{
    SampleDataFiles files;
    return BuildSampleDataFiles(files, options) && WriteSampleDataArchive(folder, files);
}

bool WriteSampleDataArchive(const core::string& folder, const SampleDataFiles& files)
{
    if (!CreateDirectoryRecursive(folder))
        return false;
    ArchiveStorageCreator creator;
    if (!creator.Create(JoinPath(folder, kSampleDataArchiveName), false)
        || !creator.BeginBlock(false, kCompressionLz4, 1, kArchiveBlockSize))
        return false;
    uint64_t offset = 0;
    for (const SampleDataFile& file : files)
    {
        if (!creator.AddData(file.bytes.data(), file.bytes.size()) || !creator.AddNode(file.name, kNodeFlagSerializedFile, offset, file.bytes.size()))
            return false;
        // Nodes lie back to back in the uncompressed data: files of 100, 50 and 30 bytes get
        // offsets 0, 100 and 150.
        offset += file.bytes.size();
    }
    return creator.EndBlock(true) && creator.Finish(nullptr);
}
