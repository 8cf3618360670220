#pragma once
// Loads an asset bundle whose archive arrives piece by piece (a download).
// The pieces go through the archive converter into "__data" of an output
// folder: a temporary folder of the asset cache when a cache name is set,
// else a temporary "mem:/" folder. When the stream ends the CRC is checked,
// a cached download moves into its entry of the asset cache, and the archive
// is opened; the base operation's integration then makes the bundle.
// With threaded conversion the listener callbacks run on the converter's
// worker.
#include <atomic>
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/File.h"

class AssetBundleLoadFromStreamAsyncOperation : public AssetBundleLoadFromAsyncOperation, public IArchiveStorageConverterListener
{
public:
    // Made under the File label with two references: the creator releases both.
    static AssetBundleLoadFromStreamAsyncOperation* Create(const core::string& displayName);

    explicit AssetBundleLoadFromStreamAsyncOperation(const core::string& displayName);
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    // False after an error or once the archive is open; a piece of length 0
    // only updates the progress.
    bool FeedData(const void* data, uint64_t length);
    // True when the archive was converted, checked, cached when asked and
    // opened.
    bool FinishStream();
    // The archive's total size once its header was read; 0 before.
    uint64_t GetExpectedArchiveSize() const;

    float GetProgress() const override;
    void SetPriority(int32_t priority) override;

    // The asset-cache entry name (empty: do not cache). Cleared when the
    // download goes to memory instead.
    void SetCacheName(const core::string& name) { m_CacheName = name; }
    const core::string& GetCacheName() const { return m_CacheName; }
    void SetConvertOnThread(bool threaded) { m_ConvertOnThread = threaded; }

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

private:
    bool Complete();
    bool PrepareCacheOutput(ArchiveStorageConverter& converter);
    bool PrepareMemoryOutput(ArchiveStorageConverter& converter);
    bool CommitToCache();
    core::string DataPath() const;

    ArchiveStorageConverter* m_Converter = nullptr;
    std::atomic<float> m_StreamProgress{ 0.0f };
    File m_LockFile;
    core::string m_CacheName;
    bool m_ConvertOnThread = false;
};
