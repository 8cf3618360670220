/*
 * Serves named assets as read-only file mappings. HostDataAssetCreate checks the name, maps the
 * file below the bundle and returns a heap object that owns the mapping; the accessors read from
 * it until HostDataAssetRelease unmaps and frees it. Byte pointers are therefore valid only until
 * the release.
 */
#include "Platform/Host/DataAsset.h"
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

struct HostDataAsset
{
    // Null for an empty file; otherwise the start of a mapping exactly length bytes long.
    void* mapping;
    uint64_t length;
};

namespace
{
const char* const kDataAssetsFolder = "DataAssets";
const char* const kFirstVersionWithDataAssets = "9.0";
// An empty asset has bytes, only none to map.
const uint8_t kNoBytes[1] = {};

// Walks the name from slash to slash. "ui/icons" passes as two components, while "/ui", "ui/" and
// "ui//icons" each contain an empty one and fail. The name must not be null.
bool IsSafeAssetName(const char* name)
{
    for (const char* component = name;;)
    {
        const char* end = strchr(component, '/');
        const size_t length = end != nullptr ? size_t(end - component) : strlen(component);
        if (length == 0 || (length == 1 && component[0] == '.') || (length == 2 && component[0] == '.' && component[1] == '.'))
            return false;
        if (end == nullptr)
            return true;
        component = end + 1;
    }
}
}

bool IsDataAssetClassAvailable()
{
    return CompareVersionsNumerically(GetDeviceSystemVersion(), kFirstVersionWithDataAssets) >= 0;
}

HostDataAsset* HostDataAssetCreate(const char* name)
{
    const char* bundle = GetBundlePath();
    if (bundle == nullptr || !IsSafeAssetName(name))
        return nullptr;
    const core::string path = JoinPath(JoinPath(bundle, kDataAssetsFolder), name);
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return nullptr;
    struct stat info;
    void* mapping = nullptr;
    // Folders and devices are refused here; open alone would accept a folder for reading.
    bool usable = fstat(file, &info) == 0 && S_ISREG(info.st_mode);
    // mmap fails for a length of 0, so an empty file skips it and keeps a null mapping.
    if (usable && info.st_size > 0)
    {
        mapping = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
        usable = mapping != MAP_FAILED;
    }
    // A mapping outlives its descriptor, so the file can be closed on success and failure alike.
    close(file);
    if (!usable)
        return nullptr;
    return NewWithLabel<HostDataAsset>(kMemFile, HostDataAsset{ info.st_size > 0 ? mapping : nullptr, uint64_t(info.st_size) });
}

void HostDataAssetRelease(HostDataAsset* asset)
{
    if (asset == nullptr)
        return;
    if (asset->mapping != nullptr)
        munmap(asset->mapping, size_t(asset->length));
    DeleteWithLabel(asset, kMemFile);
}

const uint8_t* HostDataAssetBytes(const HostDataAsset* asset)
{
    return asset->mapping != nullptr ? static_cast<const uint8_t*>(asset->mapping) : kNoBytes;
}

uint64_t HostDataAssetLength(const HostDataAsset* asset)
{
    return asset->length;
}
