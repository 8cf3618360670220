#pragma once
// The bytes of a download as they arrive, which an audio clip made from the
// download reads its sound from. The download code supplies it; the clip
// owns it once given and destroys it with itself. Every call but the locks
// and Destroy happens between Lock and Unlock; the kit's threads read it
// too.
#include <cstddef>
#include <cstdint>

class AudioDownloadStream
{
public:
    // Frees the stream the way the download code made it.
    virtual void Destroy() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // The bytes arrived so far, from the start of the download.
    virtual const uint8_t* GetData() const = 0;
    virtual size_t GetBytesArrived() const = 0;
    // The size the download announced (0: not known).
    virtual size_t GetExpectedSize() const = 0;
    virtual bool IsDone() const = 0;

protected:
    ~AudioDownloadStream() = default;
};
