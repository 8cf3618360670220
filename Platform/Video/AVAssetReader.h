#pragma once
// Reading an asset's samples in order, without a player: a track output
// gives the first video track's frames as sample buffers of BGRA pixel
// buffers with their presentation times, sharing the decoded rows rather
// than copying them. One thread at a time.
#include <memory>
#include <string>
#include "Platform/CoreVideo/CVPixelBuffer.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/CMTime.h"

class MediaByteSource;
class MediaContainer;
class MediaDecoder;

struct CMSampleBuffer
{
    CMTime presentationTime = kCMTimeInvalid;
    std::shared_ptr<CVPixelBuffer> imageBuffer;
};

enum AVAssetReaderStatus
{
    AVAssetReaderStatusUnknown = 0,
    AVAssetReaderStatusReading = 1,
    AVAssetReaderStatusCompleted = 2,
    AVAssetReaderStatusFailed = 3,
    AVAssetReaderStatusCancelled = 4
};

class AVAssetReader;

class AVAssetReaderTrackOutput
{
public:
    // Null for a pixel format other than BGRA.
    static std::shared_ptr<AVAssetReaderTrackOutput> WithTrack(const AVAssetTrack& track, uint32_t pixelFormat);

    const AVAssetTrack& GetTrack() const { return m_Track; }
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopiesSampleData = copies; }
    // The next frame; null at the end (the reader completes) or once the
    // reader is not reading.
    std::shared_ptr<CMSampleBuffer> CopyNextSampleBuffer();

private:
    friend class AVAssetReader;
    explicit AVAssetReaderTrackOutput(const AVAssetTrack& track) : m_Track(track) {}

    AVAssetTrack m_Track;
    bool m_AlwaysCopiesSampleData = true;
    AVAssetReader* m_Reader = nullptr;
};

class AVAssetReader
{
public:
    // Null, with the reason in error, without an asset whose tracks loaded.
    static std::shared_ptr<AVAssetReader> AssetReaderWithAsset(const std::shared_ptr<AVURLAsset>& asset, std::string& error);
    ~AVAssetReader();

    void SetTimeRange(CMTime start, CMTime duration);
    // False once reading started, for an output of another asset's track
    // or one another reader has.
    bool CanAddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output) const;
    void AddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output);
    // False, with the status failed and the error set, when the movie cannot
    // be decoded.
    bool StartReading();
    void CancelReading();
    AVAssetReaderStatus GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }

private:
    friend class AVAssetReaderTrackOutput;
    explicit AVAssetReader(const std::shared_ptr<AVURLAsset>& asset);
    std::shared_ptr<CMSampleBuffer> NextFrame();

    std::shared_ptr<AVURLAsset> m_Asset;
    std::shared_ptr<AVAssetReaderTrackOutput> m_Output;
    AVAssetReaderStatus m_Status = AVAssetReaderStatusUnknown;
    std::string m_Error;
    double m_Start = 0.0;
    double m_End = -1.0;
    std::unique_ptr<MediaByteSource> m_Source;
    std::unique_ptr<MediaContainer> m_Container;
    std::unique_ptr<MediaDecoder> m_Decoder;
};
