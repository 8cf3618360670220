/*
 * Pulls decoded video frames from an asset one at a time. A reader is made for an asset with
 * loaded tracks, is given one output and optionally a time range, and is then started; the
 * output's CopyNextSampleBuffer calls back into the reader's NextFrame. The status drives
 * everything: outputs are accepted only while it is unknown, and frames come only while it is
 * reading.
 */
#include "Platform/Video/AVAssetReader.h"

#include "Platform/Video/MediaByteSource.h"
#include "Platform/Video/MediaContainer.h"
#include "Platform/Video/MediaDecoder.h"

std::shared_ptr<AVAssetReaderTrackOutput> AVAssetReaderTrackOutput::WithTrack(const AVAssetTrack& track, uint32_t pixelFormat)
{
    if (pixelFormat != kCVPixelFormatType_32BGRA)
        return nullptr;
    return std::shared_ptr<AVAssetReaderTrackOutput>(new AVAssetReaderTrackOutput(track));
}

std::shared_ptr<CMSampleBuffer> AVAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    // The reader is a plain pointer that its destructor clears, so an output that outlives its
    // reader just returns null.
    return m_Reader != nullptr ? m_Reader->NextFrame() : nullptr;
}

AVAssetReader::AVAssetReader(const std::shared_ptr<AVURLAsset>& asset) : m_Asset(asset)
{
}

AVAssetReader::~AVAssetReader()
{
    // The output is shared and may live on, so its back pointer must not be left behind.
    if (m_Output != nullptr)
        m_Output->m_Reader = nullptr;
}

std::shared_ptr<AVAssetReader> AVAssetReader::AssetReaderWithAsset(const std::shared_ptr<AVURLAsset>& asset, std::string& error)
{
    if (asset == nullptr || asset->StatusOfValueForKey("tracks") != AVKeyValueStatusLoaded)
    {
        error = "The asset's tracks are not loaded";
        return nullptr;
    }
    return std::shared_ptr<AVAssetReader>(new AVAssetReader(asset));
}

void AVAssetReader::SetTimeRange(CMTime start, CMTime duration)
{
    m_Start = CMTimeGetSeconds(start);
    // A start of 2 s with a duration of 3 s ends at 5 s. An invalid duration stores -1, which
    // NextFrame takes as no end.
    m_End = CMTimeIsValid(duration) ? m_Start + CMTimeGetSeconds(duration) : -1.0;
}

bool AVAssetReader::CanAddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output) const
{
    if (output == nullptr || m_Status != AVAssetReaderStatusUnknown || m_Output != nullptr || output->m_Reader != nullptr)
        return false;
    for (const AVAssetTrack& track : m_Asset->GetTracks())
    {
        // Both the index and the track ID must match, and the first match decides: an audio track
        // is refused even though it belongs to the asset.
        if (track.index == output->GetTrack().index && track.info.trackID == output->GetTrack().info.trackID)
            return track.info.type == kMediaTrackVideo;
    }
    return false;
}

void AVAssetReader::AddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output)
{
    if (!CanAddOutput(output))
        return;
    m_Output = output;
    output->m_Reader = this;
}

bool AVAssetReader::StartReading()
{
    // A reader starts once; a second call fails it, even while it is reading.
    if (m_Status != AVAssetReaderStatusUnknown || m_Output == nullptr)
    {
        m_Error = "The reader cannot start: it has no output, or it started before";
        m_Status = AVAssetReaderStatusFailed;
        return false;
    }
    m_Container = m_Asset->OpenContainer(m_Source, m_Error);
    if (m_Container != nullptr)
    {
        // The decoder is declared after the container and the source, so it is destroyed before
        // them.
        m_Decoder.reset(new MediaDecoder(*m_Container));
        // A start at or before zero needs no seek, since decoding begins at the front.
        if (m_Decoder->EnableVideo(m_Output->GetTrack().index, m_Error) && (m_Start <= 0.0 || m_Decoder->Seek(m_Start)))
        {
            m_Status = AVAssetReaderStatusReading;
            return true;
        }
    }
    m_Status = AVAssetReaderStatusFailed;
    return false;
}

void AVAssetReader::CancelReading()
{
    // A completed or failed reader keeps its status.
    if (m_Status == AVAssetReaderStatusReading || m_Status == AVAssetReaderStatusUnknown)
        m_Status = AVAssetReaderStatusCancelled;
}

std::shared_ptr<CMSampleBuffer> AVAssetReader::NextFrame()
{
    MediaVideoFrame frame;
    MediaAudioBlock block;
    // Audio blocks and frames earlier than the start match no branch and are skipped by going
    // round again. The end is exclusive: with an end of 5 s, a frame at 5 s completes the reader
    // and is not returned.
    while (m_Status == AVAssetReaderStatusReading)
    {
        const MediaDecoder::Result result = m_Decoder->Next(frame, block, m_Error);
        if (result == MediaDecoder::kFailed)
            m_Status = AVAssetReaderStatusFailed;
        else if (result == MediaDecoder::kEnd || (m_End >= 0.0 && frame.time >= m_End && result == MediaDecoder::kVideoFrame))
            m_Status = AVAssetReaderStatusCompleted;
        else if (result == MediaDecoder::kVideoFrame && frame.time + 1e-9 >= m_Start)
        {
            std::shared_ptr<CMSampleBuffer> sample = std::make_shared<CMSampleBuffer>();
            // Without a usable track time scale the time is stored in 600ths: 1.5 s becomes
            // 900/600.
            sample->presentationTime = CMTimeMakeWithSeconds(frame.time, m_Output->GetTrack().info.timeScale > 0 ? m_Output->GetTrack().info.timeScale : 600);
            sample->imageBuffer = std::make_shared<CVPixelBuffer>(frame.width, frame.height, std::move(frame.bgra));
            return sample;
        }
    }
    return nullptr;
}
