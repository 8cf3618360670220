/*
 * Redirects "archive:/" paths to one shared ArchiveFileSystem that holds the mounted readers.
 * Mounting a reader puts this handler into the file system and creates the shared one when needed;
 * unmounting a reader takes the handler out again once none is left. A single instance is created
 * on demand and lasts until it is destroyed explicitly.
 */
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Local/LocalFileSystemHandler.h"

namespace
{
const char kAssetBundleRoot[] = "archive:/";

AssetBundleFileSystem* gAssetBundleFileSystem = nullptr;
}

AssetBundleFileSystem::AssetBundleFileSystem()
    : m_ArchiveFileSystem(nullptr), m_Mounted(false)
{
}

// Unmounts first, so the file system keeps no pointer to a dead handler; it may itself be gone by
// now, hence the null check.
AssetBundleFileSystem::~AssetBundleFileSystem()
{
    if (m_Mounted && GetFileSystem() != nullptr)
        GetFileSystem()->Unmount(this);
    DeleteWithLabel(m_ArchiveFileSystem, kMemFile);
}

bool AssetBundleFileSystem::MountArchive(ArchiveStorageReader* reader)
{
    if (!m_Mounted)
        m_Mounted = GetFileSystem()->Mount(this);
    if (m_ArchiveFileSystem == nullptr)
        m_ArchiveFileSystem = NewWithLabel<ArchiveFileSystem>(kMemFile, kAssetBundleRoot);
    return m_ArchiveFileSystem != nullptr && m_ArchiveFileSystem->MountReader(reader);
}

void AssetBundleFileSystem::UnmountArchive(ArchiveStorageReader* reader)
{
    if (m_ArchiveFileSystem == nullptr)
        return;
    m_ArchiveFileSystem->UnmountReader(reader);
    UnmountIfUnused();
}

void AssetBundleFileSystem::UnmountIfUnused()
{
    if (!m_Mounted || m_ArchiveFileSystem == nullptr || m_ArchiveFileSystem->HasMountedReaders())
        return;
    // Only the redirect goes away. The archive file system stays for the next mount, and entries
    // bound to it keep a live handler.
    GetFileSystem()->Unmount(this);
    m_Mounted = false;
}

core::string AssetBundleFileSystem::ToAbsolute(const char* path)
{
    return IsAbsolute(path) ? core::string(path) : JoinPath(core::string(kAssetBundleRoot), core::string(path));
}

bool AssetBundleFileSystem::IsAbsolute(const char* path)
{
    // Compares nine characters; counting the terminator too would match nothing but the bare root.
    return strncmp(path, kAssetBundleRoot, sizeof(kAssetBundleRoot) - 1) == 0;
}

void AssetBundleFileSystem::AttachEntry(FileSystemEntry& entry)
{
    if (m_ArchiveFileSystem != nullptr)
        m_ArchiveFileSystem->AttachEntry(entry);
    else
        GetFileSystem()->GetLocalFileSystem()->AttachEntry(entry);
}

AssetBundleFileSystem* GetAssetBundleFileSystem()
{
    if (gAssetBundleFileSystem == nullptr)
        gAssetBundleFileSystem = NewWithLabel<AssetBundleFileSystem>(kMemFile);
    return gAssetBundleFileSystem;
}

void DestroyAssetBundleFileSystem()
{
    DeleteWithLabel(gAssetBundleFileSystem, kMemFile);
    // Clearing the pointer lets a later GetAssetBundleFileSystem create a new instance.
    gAssetBundleFileSystem = nullptr;
}
