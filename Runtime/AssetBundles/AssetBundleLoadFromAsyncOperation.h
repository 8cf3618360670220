#pragma once
// Turns an opened bundle archive into a loaded AssetBundle. The creator
// opens the archive (OpenArchive) and queues the operation with the preload
// manager; nothing happens on the preload thread, and the whole integration
// (loading the archive's serialized files, the compatibility checks,
// creating and registering the bundle) runs in the final main-thread step.
// Only the first error counts; IsDone holds as soon as one is set.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"

class ArchiveStorageReader;

enum AssetBundleLoadError : int32_t
{
    kAssetBundleLoadNoError = 0,
    kAssetBundleLoadCancelled = 1,
    kAssetBundleLoadInvalidCrc = 2,
    kAssetBundleLoadCacheFailed = 3,
    kAssetBundleLoadNotAnAssetBundle = 4,
    kAssetBundleLoadNoSerializedData = 5,
    kAssetBundleLoadIncompatible = 6,
    kAssetBundleLoadAlreadyLoaded = 7,
    kAssetBundleLoadReadFailed = 8,
    kAssetBundleLoadDecompressionFailed = 9
};

class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    // Made under the File label with two references: the creator releases both.
    static AssetBundleLoadFromAsyncOperation* Create(const core::string& displayName);

    bool IsDone() const override;
    void Perform() override {}
    void IntegrateOnMainThread() override;

    // Keeps the first error; without text the code's own message is stored.
    void SetError(int32_t code, const char* text = nullptr);
    int32_t GetErrorCode() const { return m_ErrorCode.load(std::memory_order_seq_cst); }
    core::string GetErrorMessage();

    // 0 when opened; 255 for an unreadable archive or a CRC mismatch; 1 for
    // an unreadable directory or a streamed compressed block.
    int OpenArchive(const char* path, uint64_t offset);
    // True without an expected CRC; otherwise compares the CRC-32 of the
    // uncompressed data (error 2 on a mismatch).
    bool VerifyCrc();
    void DestroyArchive();

    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }
    void SetPerformCompatibilityChecks(bool perform) { m_PerformCompatibilityChecks = perform; }
    // The folder of the archive's data file, owned until a bundle takes it.
    void SetArchivePath(const core::string& path, bool cached);
    const core::string& GetArchivePath() const { return m_ArchivePath; }
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID.load(std::memory_order_seq_cst); }

    explicit AssetBundleLoadFromAsyncOperation(const core::string& displayName);
    // Releases an archive and an archive folder it still owns.
    ~AssetBundleLoadFromAsyncOperation() override;

protected:
    // The streamed subclass chooses the folder, opens the archive itself and
    // checks the CRC of what it wrote.
    core::string m_ArchivePath;
    bool m_ArchiveIsCached = false;
    ArchiveStorageReader* m_ArchiveStorage = nullptr;
    uint32_t m_ExpectedCrc = 0;
    core::string m_DisplayName;

private:
    // False (with the error set) when the integration failed.
    bool Integrate();

    std::atomic<int32_t> m_AssetBundleInstanceID{ 0 };
    std::atomic<int32_t> m_ErrorCode{ 0 };
    core::string m_ErrorMessage;
    Mutex m_ErrorMutex;
    bool m_PerformCompatibilityChecks = true;
};

// The message of an error code for the display name.
core::string GetAssetBundleLoadErrorMessage(int32_t code, const char* displayName);
