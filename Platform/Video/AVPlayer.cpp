/*
 * Drives one item at the player's rate and works out when that item ends. Rate changes, item
 * changes and time jumps all lead to ScheduleEnd, which posts a delayed call to ReachedEnd.
 * Delayed calls are not cancelled: a generation number makes the outdated ones do nothing.
 */
#include "Platform/Video/AVPlayer.h"

#include "Platform/Host/HostClock.h"
#include "Platform/Video/VideoQueues.h"

std::shared_ptr<AVPlayer> AVPlayer::PlayerWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item)
{
    if (item == nullptr)
        return nullptr;
    std::shared_ptr<AVPlayer> player(new AVPlayer());
    // The shared pointer must exist before this call, because weak_from_this gives an empty
    // pointer without an owner.
    player->ReplaceCurrentItemWithPlayerItem(item);
    return player;
}

void AVPlayer::SetRate(float rate)
{
    m_Rate = rate;
    if (m_Item != nullptr)
        m_Item->SetRate(rate);
    ScheduleEnd();
}

void AVPlayer::ReplaceCurrentItemWithPlayerItem(const std::shared_ptr<AVPlayerItem>& item)
{
    if (item == m_Item)
    {
        m_Observers.Notify("currentItem");
        return;
    }
    if (m_Item != nullptr)
    {
        // The old item's time stops, and without its handler its later seeks no longer reschedule
        // this player's end.
        m_Item->SetRate(0.0f);
        m_Item->SetTimeJumpHandler(nullptr);
    }
    m_Item = item;
    if (m_Item != nullptr)
    {
        // The player owns the item and the item owns this handler, so a strong pointer here would
        // keep both alive forever.
        std::weak_ptr<AVPlayer> weak = weak_from_this();
        m_Item->SetTimeJumpHandler([weak] {
            if (std::shared_ptr<AVPlayer> player = weak.lock())
                player->ScheduleEnd();
        });
        m_Item->AttachToPlayer();
        m_Item->SetRate(m_Rate);
    }
    ScheduleEnd();
    m_Observers.Notify("currentItem");
}

void AVPlayer::SeekToTime(CMTime time, CMTime, CMTime, std::function<void(bool)> completion)
{
    if (m_Item == nullptr)
    {
        if (completion)
            DispatchVideoMain([completion] { completion(false); });
        return;
    }
    m_Item->SeekToTime(time, std::move(completion));
}

void AVPlayer::ScheduleEnd()
{
    // Raised even when no end follows, so pausing or emptying the player also voids a call already
    // waiting.
    const int32_t generation = ++m_EndGeneration;
    const double end = m_Item != nullptr ? m_Item->GetEndHostTime() : -1.0;
    if (end < 0.0)
        return;
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    PerformVideoAfterDelay(end - GetHostTime(), [weak, generation] {
        if (std::shared_ptr<AVPlayer> player = weak.lock())
            player->ReachedEnd(generation);
    });
}

void AVPlayer::ReachedEnd(int32_t generation)
{
    if (generation != m_EndGeneration || m_Item == nullptr)
        return;
    // Held locally because an observer of the end may replace the current item during the
    // notification.
    std::shared_ptr<AVPlayerItem> item = m_Item;
    if (m_ActionAtItemEnd == AVPlayerActionAtItemEndPause)
    {
        m_Rate = 0.0f;
        item->SetRate(0.0f);
    }
    item->ReachedEnd();
    // A seek made by an observer of the end starts the next round.
    if (generation == m_EndGeneration)
        ScheduleEnd();
}
