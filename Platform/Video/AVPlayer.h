#pragma once
// A player: plays its current item at a rate on the host clock, acts at the
// item's end (pause, or nothing), seeks, and tells observers of
// "currentItem" when the item changes. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/CMTime.h"
#include "Platform/Video/VideoObservers.h"

enum AVPlayerActionAtItemEnd
{
    AVPlayerActionAtItemEndAdvance = 0,
    AVPlayerActionAtItemEndPause = 1,
    AVPlayerActionAtItemEndNone = 2
};

class AVPlayer : public std::enable_shared_from_this<AVPlayer>
{
public:
    // The item starts preparing at once; null without one.
    static std::shared_ptr<AVPlayer> PlayerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);

    float GetRate() const { return m_Rate; }
    void SetRate(float rate);
    void Pause() { SetRate(0.0f); }
    AVPlayerActionAtItemEnd GetActionAtItemEnd() const { return m_ActionAtItemEnd; }
    void SetActionAtItemEnd(AVPlayerActionAtItemEnd action) { m_ActionAtItemEnd = action; }

    const std::shared_ptr<AVPlayerItem>& GetCurrentItem() const { return m_Item; }
    // Null empties the player.
    void ReplaceCurrentItemWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item);
    // Tolerances are taken as given: every seek here is exact.
    void SeekToTime(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter, std::function<void(bool)> completion);

    VideoObservers& GetObservers() { return m_Observers; }

private:
    AVPlayer() = default;
    // The end of the item, on the run loop at the date it comes.
    void ScheduleEnd();
    void ReachedEnd(int32_t generation);

    std::shared_ptr<AVPlayerItem> m_Item;
    float m_Rate = 0.0f;
    AVPlayerActionAtItemEnd m_ActionAtItemEnd = AVPlayerActionAtItemEndPause;
    VideoObservers m_Observers;
    int32_t m_EndGeneration = 0;
};
