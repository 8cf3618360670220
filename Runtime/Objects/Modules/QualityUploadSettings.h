#pragma once
// The seam to the current quality level's asynchronous-upload settings: null
// until the quality settings exist, and callers skip handing them on.
#include <cstdint>

class IQualityUploadSettings
{
public:
    virtual ~IQualityUploadSettings() = default;

    // Milliseconds per frame the device may spend uploading.
    virtual int32_t GetAsyncUploadTimeSlice() const = 0;
    // Size in megabytes of the device's upload ring buffer.
    virtual int32_t GetAsyncUploadBufferSize() const = 0;
};

// Null while no quality settings exist.
IQualityUploadSettings* GetQualityUploadSettings();
// Installs (or, with null, removes) the settings; main thread.
void SetQualityUploadSettings(IQualityUploadSettings* settings);
