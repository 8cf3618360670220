/*
 * Ties an output to its source playable through a handle instead of a bare pointer.
 * SetSourcePlayable stores the handle and raises m_SourceChanged, which the graph's
 * NotifyChangedOutputs later reads and clears, and GetSourcePlayable resolves the handle afresh at
 * each call.
 */
#include "Runtime/Animation/Director/PlayableOutput.h"
#include <cstring>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/HandleNodePool.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Utilities/CRC32.h"

PlayableOutput::PlayableOutput(uint32_t nameHash, PlayableGraph* graph)
    : m_Graph(graph)
    , m_NameHash(nameHash)
{
}

void PlayableOutput::Release()
{
    GetDirectorManager().GetOutputNodes().Return(m_HandleNode);
    m_HandleNode = nullptr;
}

PlayableHandle PlayableOutput::GetHandle()
{
    return GetPooledHandle(GetDirectorManager().GetOutputNodes(), m_HandleNode, this);
}

bool PlayableOutput::SetSourcePlayable(Playable* source)
{
    if (source == nullptr)
    {
        m_Source = PlayableHandle();
        return true;
    }
    if (source->GetPlayableKind() != kPlayableKindAny && source->GetPlayableKind() != GetPlayableKind())
        return false;
    m_SourceChanged = 1;
    m_Source = source->GetHandle();
    return true;
}

Playable* PlayableOutput::GetSourcePlayable() const
{
    if (!m_Source.IsValid())
        return nullptr;
    Playable* source = static_cast<Playable*>(m_Source.m_Handle->target);
    // A destroyed playable can keep a valid handle until the graph deletes it, so the flag hides
    // it in the meantime.
    return source->HasFlag(kPlayableDestroyed) ? nullptr : source;
}

uint32_t ComputePlayableOutputNameHash(const char* name)
{
    return ~CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)));
}
