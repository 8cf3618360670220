#pragma once
// The seam to the current quality settings: the level's asynchronous-upload
// settings and re-applying the level. Null until the quality settings
// exist, and callers skip the steps.
#include <cstdint>

class IQualityUploadSettings
{
public:
    virtual ~IQualityUploadSettings() = default;

    // Milliseconds per frame the device may spend uploading.
    virtual int32_t GetAsyncUploadTimeSlice() const = 0;
    // Size in megabytes of the device's upload ring buffer.
    virtual int32_t GetAsyncUploadBufferSize() const = 0;
    // Re-applies the current level; previousLevel -1 and no level-change
    // check after a scene load.
    virtual void ApplySettings(int32_t previousLevel, bool checkLevelChange) = 0;
};

// Null while no quality settings exist.
IQualityUploadSettings* GetQualityUploadSettings();
// Installs (or, with null, removes) the settings; main thread.
void SetQualityUploadSettings(IQualityUploadSettings* settings);
