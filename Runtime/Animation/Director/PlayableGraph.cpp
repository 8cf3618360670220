/*
 * Controls a graph's life and owns the playables and outputs linked into it. Stop and Destroy, and
 * Play outside manual time mode, queue commands with the director, so flags and handles change at
 * once while the director acts later. Playables go in two steps: DestroyPlayable disconnects,
 * flags and queues them, and ProcessPendingDestructions deletes them. Free undoes Create and must
 * be the last call on a graph.
 */
#include "Runtime/Animation/Director/PlayableGraph.h"
#include <new>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/HandleNodePool.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Memory/Memory.h"

PlayableGraph* PlayableGraph::Create(DirectorManager& director)
{
    void* memory = MallocWithLabel(sizeof(PlayableGraph), alignof(PlayableGraph), kMemDirector, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    PlayableGraph* graph = new (memory) PlayableGraph();
    AppendToList(director.GetStoppedGraphs(), *graph);
    return graph;
}

void PlayableGraph::Free(PlayableGraph* graph)
{
    // Runs while the connections still exist, so playables reachable from an output whose last
    // notified play state was 1 hear of the change to 0.
    graph->Evaluate(kEvaluateGraphDestroy, 0.0);
    graph->DestroyContents();
    GetDirectorManager().GetGraphNodes().Return(graph->m_HandleNode);
    // Create built the object with placement new in labelled memory, so the destructor is called
    // by hand before that memory goes back.
    graph->~PlayableGraph();
    FreeWithLabel(graph, kMemDirector);
}

PlayableHandle PlayableGraph::GetHandle()
{
    return GetPooledHandle(GetDirectorManager().GetGraphNodes(), m_HandleNode, this);
}

PlayableGraph* PlayableGraph::FromHandle(const PlayableHandle& handle)
{
    return handle.IsValid() ? static_cast<PlayableGraph*>(handle.m_Handle->target) : nullptr;
}

void PlayableGraph::Play()
{
    if (HasFlag(kGraphPlaying))
        return;
    if (HasFlag(kGraphEvaluateInParallel))
    {
        // One playable that cannot run in parallel takes the whole graph off that path, and a
        // later Play does not set the flag again.
        for (Playable& playable : m_Playables)
        {
            if (!playable.CanEvaluateInParallel())
            {
                ClearFlag(kGraphEvaluateInParallel);
                break;
            }
        }
    }
    // A manual graph is marked as playing without a play command; EvaluateImmediately can then
    // send its start messages.
    if (m_TimeUpdateMode != kGraphTimeManual)
        GetDirectorManager().QueueGraphCommand(*this, kGraphCommandPlay);
    SetFlag(kGraphPlaying);
}

void PlayableGraph::Stop()
{
    if (!HasFlag(kGraphPlaying))
        return;
    GetDirectorManager().QueueGraphCommand(*this, kGraphCommandStop);
    ClearFlag(kGraphPlaying);
}

void PlayableGraph::Destroy(const PlayableHandle& handle)
{
    PlayableGraph* graph = FromHandle(handle);
    if (graph == nullptr)
        return;
    // Copies of a handle share this node, so the new version and the null target reach them all.
    // The command carries the graph itself, which stays allocated until Free.
    ++handle.m_Handle->version;
    handle.m_Handle->target = nullptr;
    GetDirectorManager().QueueGraphCommand(*graph, kGraphCommandDestroy);
}

void PlayableGraph::SetTimeUpdateMode(int32_t mode)
{
    if (mode == kGraphTimeManual)
        GetDirectorManager().QueueGraphCommand(*this, kGraphCommandStop);
    m_TimeUpdateMode = mode;
}

void PlayableGraph::SetPhase(int32_t phase)
{
    // Accepts 0 to 6; a phase of -1 or 7 leaves m_Phase as it was, without any report.
    if (!HasFlag(kGraphPlaying) && phase >= 0 && phase < kDirectorPhaseCount)
        m_Phase = phase;
}

void PlayableGraph::AddPlayable(Playable& playable)
{
    AppendToList(m_Playables, playable);
    ++m_PlayableCount;
    SetFlag(kGraphStructureChanged);
    playable.SetGraph(this);
}

void PlayableGraph::AddOutput(PlayableOutput& output)
{
    AppendToList(m_Outputs, output);
}

void PlayableGraph::DestroyPlayable(const PlayableHandle& handle)
{
    if (!handle.IsValid())
        return;
    Playable* playable = static_cast<Playable*>(handle.m_Handle->target);
    playable->DisconnectAllInputs();
    playable->DisconnectAllOutputs();
    playable->SetFlag(kPlayableDestroyed);
    m_PendingDestructions.push_back(handle);
    SetFlag(kGraphStructureChanged);
}

void PlayableGraph::DestroySubtree(Playable* playable)
{
    for (int32_t port = 0; port < playable->GetInputCount(); ++port)
    {
        Playable* input = playable->GetInput(port).playable;
        if (input != nullptr && input != kReservedPlayablePort)
            DestroySubtree(input);
    }
    // Inputs are destroyed first, while this playable's ports still name them; DestroyPlayable
    // then cuts the links.
    DestroyPlayable(playable->GetHandle());
}

void PlayableGraph::DestroySubgraph(const PlayableHandle& handle)
{
    if (!handle.IsValid())
        return;
    Playable* playable = static_cast<Playable*>(handle.m_Handle->target);
    if (playable->HasFlag(kPlayableDestroyed))
        return;
    playable->DisconnectAllOutputs();
    DestroySubtree(playable);
}

void PlayableGraph::ProcessPendingDestructions()
{
    // A source flagged as destroyed already reads as null, so this drops the stored handle before
    // its playable is deleted.
    for (PlayableOutput& output : m_Outputs)
    {
        if (output.GetSourcePlayable() == nullptr)
            output.SetSourcePlayable(nullptr);
    }
    dynamic_array<PlayableHandle> pending(kMemDirector);
    // Walks a copy, so an OnDestroy that queues more playables does not alter the array being
    // iterated; the new entries wait for the next call.
    pending = m_PendingDestructions;
    m_PendingDestructions.clear();
    for (const PlayableHandle& handle : pending)
    {
        if (!handle.IsValid())
            continue;
        Playable* playable = static_cast<Playable*>(handle.m_Handle->target);
        playable->OnDestroy();
        playable->RemoveFromList();
        --m_PlayableCount;
        delete playable;
    }
}

void PlayableGraph::DestroyContents()
{
    // DestroyPlayable only flags and queues, so the list keeps its nodes while this loop walks it.
    for (Playable& playable : m_Playables)
        DestroyPlayable(playable.GetHandle());
    ProcessPendingDestructions();
    while (PlayableOutput* output = m_Outputs.front())
    {
        output->Release();
        output->RemoveFromList();
        delete output;
    }
}

void PlayableGraph::NotifyChangedOutputs()
{
    for (PlayableOutput& output : m_Outputs)
    {
        if (!output.IsSourceChanged())
            continue;
        output.NotifyTopologyChanged();
        output.SetSourceChanged(false);
    }
}
