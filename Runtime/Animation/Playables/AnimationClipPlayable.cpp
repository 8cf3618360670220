/*
 * Keeps one clip's playback state between graph steps: the time before the step, the kind of frame
 * it was, and the sampling memory the clip is read through. Time arrives by SetTime, by
 * AdvanceTime or, under a controller, by ApplyStateFields, and the previous and current time they
 * leave are the pair CollectEventWindows turns into an event window. AllocateBindings fills
 * m_Memory from the evaluation settings and DeallocateBindings empties it, so a clip must be set
 * before binding and a bound node released before it can bind to another clip.
 */
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include <cstring>
#include "Runtime/Animation/Controller/StateMachine/StateMachineRecords.h"
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Evaluation/ClipSampling.h"
#include "Runtime/Animation/Clips/Evaluation/ClipTransforms.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"

using namespace motus;

AnimationClipPlayable::AnimationClipPlayable(int32_t playableKind) : AnimationPlayable(playableKind)
{
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    DeallocateBindings();
}

const ScriptClass* AnimationClipPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimationClipPlayable");
}

bool AnimationClipPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return IsDirectorScriptClass(klass, "AnimationClipPlayable") || AnimationPlayable::IsScriptClass(klass);
}

void AnimationClipPlayable::SetTime(double time)
{
    // Must be read before the base call replaces the time.
    m_PreviousTime = float(GetTime());
    AnimationPlayable::SetTime(time);
}

void AnimationClipPlayable::AdvanceTime(double delta)
{
    // After an explicit SetTime this step leaves the previous time, flags and phase alone, so the
    // window still starts where time stood before the set.
    if (!HasFlag(kPlayableTimeSet))
    {
        m_PreviousTime = float(GetTime());
        m_EventFlags = kClipEventOrdinaryFrame;
        // A zero delta does not leave phase 0, and CollectEventWindows returns nothing in that
        // phase. Phase 1 lasts for one advance, even if the next delta is zero.
        if (m_PlayPhase == 1)
            m_PlayPhase = 2;
        else if (delta != 0.0 && m_PlayPhase == 0)
        {
            m_EventFlags = kClipEventFirstFrame;
            m_PlayPhase = 1;
        }
    }
    AnimationPlayable::AdvanceTime(delta);
}

void AnimationClipPlayable::SetClip(AnimationClip* clip)
{
    if (clip == m_Clip)
        return;
    m_Clip = clip;
    // m_Memory is not touched here, and AllocateBindings returns early while bound, so the new
    // clip takes effect only after DeallocateBindings.
    SetBindingDirty();
}

void AnimationClipPlayable::ApplyStateFields()
{
    // The state's message word is the clip's event flags: entering (25)
    // is a first frame, whose events at the start fire; exiting (26) ends
    // the window at the state's exit point; an update (28) or a clip its
    // state does not play (128) is an ordinary frame. A clip played for the
    // first time also starts with a first frame.
    const int32_t message = m_StateFields.m_MessageMask;
    // The message bits double as event flags: 25 has bit 0x1 set, 26 has 0x2, and 28 has neither.
    SetEventFlags(uint32_t(message));
    if (message != motus::kStateMessagesNone)
    {
        const bool first = message == motus::kStateMessagesEnter || m_PlayPhase == 0;
        m_PlayPhase = first ? 1 : 2;
        // An update on a never played clip becomes 28 | 1 = 29. With 26 | 1 = 27 both bits are
        // set, and CollectEventWindows then takes the first-frame branch.
        if (first)
            m_EventFlags |= kClipEventFirstFrame;
    }
    // The state's record, as the events of an animator carry it, and its
    // state machine's memory, where a state left ends its window.
    const motus::StateClipFields& state = m_StateFields;
    // Field order matters: CollectEventWindows reads the speed multiplier as raw bytes at offset
    // 24, after six four-byte fields.
    const AnimatorStateInfoNative info{ int32_t(state.m_StateNameID), int32_t(state.m_StatePathID), int32_t(state.m_StateFullPathID),
        state.m_NormalizedTime, state.m_StateDuration, state.m_StateSpeed, state.m_SpeedMultiplier, int32_t(state.m_StateTagID), state.m_Loop ? 1 : 0 };
    static_assert(sizeof(info) == sizeof(m_AnimatorStateInfo));
    memcpy(m_AnimatorStateInfo, &info, sizeof(info));
    m_StateContext = m_StateFields.m_Memory;
    SetTime(m_StateFields.m_Time);
    // Has to follow SetTime, which stores the playable's old time here.
    m_PreviousTime = m_StateFields.m_PreviousTime;
    m_SpeedMultiplier = m_StateFields.m_Speed;
    m_Mirror = m_StateFields.m_Mirror;
    m_CycleOffset = m_StateFields.m_CycleOffset;
    m_ApplyFootIK = m_StateFields.m_IKOnFeet;
    m_WriteDefaults = m_StateFields.m_WriteDefaultValues;
}

Object* AnimationClipPlayable::GetAsset() const
{
    return m_Clip;
}

void AnimationClipPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
}

void AnimationClipPlayable::CollectClipPlayables(dynamic_array<AnimationClipPlayable*>& playables)
{
    // Added even without a clip, unlike in CollectClips.
    playables.push_back(this);
}

void AnimationClipPlayable::AllocateBindings(const PlayableEvaluationSettings& settings)
{
    if (IsBound() || m_Clip == nullptr)
        return;
    for (uint32_t i = 0; i < settings.clipBindingCount; ++i)
    {
        const ClipBindingEntry& entry = settings.clipBindings[i];
        if (entry.clip != m_Clip || !m_Clip->HasMuscleClip())
            continue;
        const ClipMuscleConstant* constant = m_Clip->GetMuscleClip();
        // The first entry that matches decides; a later duplicate is not tried.
        if (constant->m_Clip.IsNull() || entry.binding == nullptr)
            break;
        const Clip& clip = *constant->m_Clip;
        // A negative count in the entry falls back to counting the clip's own curves.
        const uint32_t curveCount = settings.entriesCarryCurveCounts && entry.curveCount >= 0 ? uint32_t(entry.curveCount) : ClipCurveCount(clip);
        ClipSamplingMemory* clipMemory = CreateStreamedClipMemory(clip, curveCount, GetAllocator());
        if (clipMemory == nullptr)
            break;
        m_ClipWritesRoot = m_ClipWritesRoot || HasRootCurves(*constant) || HasMotionCurves(*constant);
        m_ClipWritesHuman = m_ClipWritesHuman || m_Clip->IsHumanMotion();
        // Stored only once the sampling memory exists, so the three pointers are set together or
        // stay null together.
        m_Memory.constant = constant;
        m_Memory.binding = entry.binding;
        m_Memory.clipMemory = clipMemory;
        break;
    }
    // Reached without a match or after a failed allocation too, so being bound does not imply that
    // m_Memory is filled; users check the constant separately.
    MarkBound();
}

void AnimationClipPlayable::DeallocateBindings()
{
    if (!IsBound())
        return;
    // Can receive null, when the node was bound without a usable entry. Only the sampling memory
    // is owned; the constant and the binding are just forgotten.
    DestroyClipSamplingMemory(m_Memory.clipMemory, GetAllocator());
    m_Memory.constant = nullptr;
    m_Memory.binding = nullptr;
    m_Memory.clipMemory = nullptr;
    AnimationPlayable::DeallocateBindings();
}
