/*
 * Wraps a file's bytes in a stream that reports itself complete from the start, has the audio
 * module make a clip from it and opens a channel on that clip. SetDownloadClipFile has to run
 * before PlayDownloadClip, which does nothing while the path is empty or there is no audio module.
 */
#include "Tests/PlayerTestBuild/DownloadClipProbe.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDownloadStream.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Tests/Support/FileBytes.h"

namespace
{
    std::string s_DownloadClipFile;
    SoundChannel s_DownloadChannel;

    // A download that arrived whole.
    class FinishedDownload final : public AudioDownloadStream
    {
    public:
        explicit FinishedDownload(std::vector<unsigned char> bytes) : m_Bytes(std::move(bytes)) {}
        // The object deletes itself, so it must come from new and must not be touched after this
        // call.
        void Destroy() override { delete this; }
        void Lock() override { m_Mutex.lock(); }
        void Unlock() override { m_Mutex.unlock(); }
        const uint8_t* GetData() const override { return m_Bytes.data(); }
        size_t GetBytesArrived() const override { return m_Bytes.size(); }
        // Equal to the arrived size, in agreement with IsDone.
        size_t GetExpectedSize() const override { return m_Bytes.size(); }
        bool IsDone() const override { return true; }

    private:
        std::mutex m_Mutex;
        std::vector<unsigned char> m_Bytes;
    };
}

void SetDownloadClipFile(const char* path) { s_DownloadClipFile = path; }

void PlayDownloadClip()
{
    IAudio* audio = GetIAudio();
    if (s_DownloadClipFile.empty() || audio == nullptr)
        return;
    AudioClip* clip = audio->CreateWebStreamClip(new FinishedDownload(ReadFileBytes(s_DownloadClipFile)), s_DownloadClipFile.c_str(), false, false, 0);
    if (clip == nullptr)
    {
        printf("audio download clip none\n");
        fflush(stdout);
        return;
    }
    s_DownloadChannel = clip->CreateChannel(false);
    // Stays false when the channel is null, so the report then says "none".
    bool playing = false;
    if (!s_DownloadChannel.IsNull())
        s_DownloadChannel->isPlaying(&playing);
    printf("audio download clip length %.3f channel %s\n", clip->GetLength(), playing ? "playing" : "none");
    fflush(stdout);
}
