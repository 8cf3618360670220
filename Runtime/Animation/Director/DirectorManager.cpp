/*
 * Runs the playable graphs through the frame. Play, stop and destroy requests go onto a lock-free
 * stack and take effect when ProcessGraphCommands runs, which then rebuilds the per-phase lists
 * from the playing graphs. The prepare calls fill the frame records and advance the listed graphs;
 * RunPhase then applies commands, evaluates the phase's two lists and runs its output callbacks.
 * The lists hold plain graph pointers, so a rebuild has to follow the commands before a phase is
 * evaluated, or a freed graph would still be listed.
 */
#include "Runtime/Animation/Director/DirectorManager.h"
#include <new>
#include "Runtime/Animation/Director/DirectorPlayerLoop.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

namespace
{
// Initialized at compile time, so it does not depend on the order in which static initializers
// run.
constinit LazyStaticPointer<DirectorManager> s_DirectorManager(kMemDirector, 16);

struct QueuedGraphCommand
{
    AtomicNode link;
    PlayableGraph* graph;
    int32_t command;
};

double DeltaForMode(const DirectorFrameRecord& record, int32_t mode)
{
    switch (mode)
    {
        case kGraphTimeDirector: return record.directorDeltaTime;
        case kGraphTimeScaled: return record.deltaTime;
        case kGraphTimeUnscaled: return record.unscaledDeltaTime;
        // The manual mode and unknown values land here, so such a graph gets no time.
        default: return 0.0;
    }
}

void EvaluateItem(const DirectorEvaluationItem& item)
{
    item.graph->Evaluate(kEvaluatePhase, DeltaForMode(item.record, item.graph->GetTimeUpdateMode()));
}

void EvaluateWorkerItem(void* userData, uint32_t index)
{
    EvaluateItem(static_cast<const DirectorEvaluationItem*>(userData)[index]);
}

// Phases 0 and 1 run in the fixed step, on the fixed frame record.
const int32_t kFixedPhasesEnd = 2;

void ReloadDirectorScripts()
{
    GetDirectorManager().ReloadScripts();
}
}

DirectorManager::DirectorManager()
    : m_Commands(CreateAtomicStack())
    , m_PlayableNodes(kPlayableNodesAtStart, kPlayableNodeStartVersion)
    , m_GraphNodes(0, HandleNodePool::kNewNodeVersion)
    , m_OutputNodes(0, HandleNodePool::kNewNodeVersion)
{
    for (int32_t phase = 0; phase < kDirectorPhaseCount; ++phase)
    {
        m_WorkerLists[phase] = dynamic_array<DirectorEvaluationItem>(kMemDirector);
        m_MainThreadLists[phase] = dynamic_array<DirectorEvaluationItem>(kMemDirector);
    }
    InstallDirectorPlayerLoopSteps();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeScriptDomainUnload.Register(&ReloadDirectorScripts);
    callbacks.slot31.Register(&ReloadDirectorScripts);
}

DirectorManager::~DirectorManager()
{
    // The callbacks and loop steps are removed first, as they reach the manager through
    // GetDirectorManager and must not find it half destroyed.
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeScriptDomainUnload.Unregister(&ReloadDirectorScripts);
    callbacks.slot31.Unregister(&ReloadDirectorScripts);
    RemoveDirectorPlayerLoopSteps();
    while (AtomicNode* link = m_Commands->Pop())
        FreeWithLabel(link->data[0], kMemTempJobAlloc);
    DestroyAtomicStack(m_Commands);
}

// The command keeps the graph's address, so the graph must live until the command is applied. If
// memory runs out, nothing is queued.
void DirectorManager::QueueGraphCommand(PlayableGraph& graph, int32_t command)
{
    void* memory = MallocWithLabel(sizeof(QueuedGraphCommand), alignof(QueuedGraphCommand), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    QueuedGraphCommand* queued = new (memory) QueuedGraphCommand();
    queued->link.data[0] = queued;
    queued->graph = &graph;
    queued->command = command;
    m_Commands->Push(&queued->link);
}

void DirectorManager::ApplyCommand(PlayableGraph& graph, int32_t command)
{
    // Unlinked first, whatever the command: the graph then joins the right list, or is freed
    // without leaving an entry behind. Playing a graph that already plays therefore does not list
    // it twice.
    graph.RemoveFromList();
    graph.NextFrame();
    switch (command)
    {
        case kGraphCommandPlay:
            graph.Evaluate(kEvaluateGraphStart, 0.0);
            AppendToList(m_PlayingGraphs, graph);
            break;
        case kGraphCommandStop:
            graph.Evaluate(kEvaluateGraphStop, 0.0);
            AppendToList(m_StoppedGraphs, graph);
            break;
        default:
            PlayableGraph::Free(&graph);
            break;
    }
}

bool DirectorManager::ApplyQueuedCommands()
{
    // The stack gives the newest first: walk it back to the queueing order.
    dynamic_array<QueuedGraphCommand*> popped(kMemTempJobAlloc);
    while (AtomicNode* link = m_Commands->Pop())
        popped.push_back(static_cast<QueuedGraphCommand*>(link->data[0]));
    // With Play and then Stop queued, popped holds Stop, Play, and index 1 is applied before 0.
    // The decrement sits in the test so that the unsigned index ends correctly at 0 and an empty
    // array is never entered. Commands queued from here on land on the shared stack, not in this
    // array, and wait for the next pass.
    for (size_t i = popped.size(); i-- > 0;)
    {
        ApplyCommand(*popped[i]->graph, popped[i]->command);
        FreeWithLabel(popped[i], kMemTempJobAlloc);
    }
    return !popped.empty();
}

void DirectorManager::ProcessGraphCommands()
{
    bool applied = false;
    // The pass count is tested first, so an eleventh pass never pops anything. The limit keeps
    // graphs that queue a new command on each pass from holding the call forever.
    for (int32_t pass = 0; pass < kMaxCommandPasses && ApplyQueuedCommands(); ++pass)
        applied = true;
    // One rebuild serves all passes, and a call that found the queue empty skips it.
    if (applied)
        RebuildEvaluationLists();
}

void DirectorManager::RebuildEvaluationLists()
{
    for (int32_t phase = 0; phase < kDirectorPhaseCount; ++phase)
    {
        m_WorkerLists[phase].clear();
        m_MainThreadLists[phase].clear();
        m_OutputCallbacks[phase].clear();
    }
    for (PlayableGraph& graph : m_PlayingGraphs)
    {
        const int32_t phase = graph.GetPhase();
        const DirectorFrameRecord& record = phase < kFixedPhasesEnd ? m_FixedFrame : m_Frame;
        dynamic_array<DirectorEvaluationItem>& list = graph.HasFlag(kGraphEvaluateInParallel) ? m_WorkerLists[phase] : m_MainThreadLists[phase];
        list.push_back(DirectorEvaluationItem{record, &graph});
        // The lists of all phases are passed, as an output may ask for callbacks in phases other
        // than its graph's own.
        for (PlayableOutput& output : graph.GetOutputs())
            AddOutputCallbacks(m_OutputCallbacks, output);
    }
}

void DirectorManager::PrepareFrame(float timeScale, float deltaTime, float unscaledDeltaTime)
{
    m_ConnectionBlocks.Refill();
    // The scaled delta is stored a second time as the director delta: PrepareFrame(1, 0.25, 0.5)
    // gives director and scaled graphs 0.25 and unscaled ones 0.5.
    m_Frame = DirectorFrameRecord{timeScale, deltaTime, unscaledDeltaTime, deltaTime};
    NextFrameOfPhases(kFixedPhasesEnd, kDirectorPhaseCount);
}

void DirectorManager::PrepareFixedFrame(float timeScale, float fixedDeltaTime, float unscaledDeltaTime)
{
    m_FixedFrame = DirectorFrameRecord{timeScale, fixedDeltaTime, unscaledDeltaTime, fixedDeltaTime};
    NextFrameOfPhases(0, kFixedPhasesEnd);
}

void DirectorManager::NextFrameOfPhases(int32_t first, int32_t end)
{
    for (int32_t phase = first; phase < end; ++phase)
    {
        for (DirectorEvaluationItem& item : m_WorkerLists[phase])
            item.graph->NextFrame();
        for (DirectorEvaluationItem& item : m_MainThreadLists[phase])
            item.graph->NextFrame();
    }
}

void DirectorManager::EvaluatePhase(int32_t phase)
{
    const DirectorFrameRecord& record = phase < kFixedPhasesEnd ? m_FixedFrame : m_Frame;
    dynamic_array<DirectorEvaluationItem>& workers = m_WorkerLists[phase];
    if (!workers.empty())
    {
        // The records stored at the rebuild may be from an earlier frame, so they are refreshed
        // before the jobs start reading them.
        for (DirectorEvaluationItem& item : workers)
            item.record = record;
        // The jobs index straight into this array, so it must not change until the wait below is
        // over.
        JobFence fence;
        ScheduleParallelJobs(fence, &EvaluateWorkerItem, workers.data(), uint32_t(workers.size()), nullptr);
        WaitForJobFence(fence);
    }
    for (DirectorEvaluationItem& item : m_MainThreadLists[phase])
    {
        item.record = record;
        EvaluateItem(item);
        item.graph->NotifyChangedOutputs();
    }
    // The notices for worker graphs are sent from the calling thread after the jobs, not from
    // inside them.
    for (DirectorEvaluationItem& item : workers)
        item.graph->NotifyChangedOutputs();
}

void DirectorManager::RunPhaseCallbacks(int32_t phase)
{
    RunOutputCallbacks(m_OutputCallbacks[phase]);
}

void DirectorManager::RunPhase(int32_t phase)
{
    ProcessGraphCommands();
    EvaluatePhase(phase);
    RunPhaseCallbacks(phase);
}

void DirectorManager::FinishFrame()
{
    for (PlayableGraph& graph : m_PlayingGraphs)
        graph.ProcessPendingDestructions();
    // Runs after the loop because applying a command relinks or frees graphs, which would upset
    // the walk over the playing list.
    ProcessGraphCommands();
}

void DirectorManager::UpdateWhenNotPlaying()
{
    for (PlayableGraph& graph : m_PlayingGraphs)
    {
        if (graph.HasFlag(kGraphEvaluateWhenNotPlaying))
            graph.EvaluateImmediately(0.0);
    }
    ProcessGraphCommands();
}

void DirectorManager::ReloadScripts()
{
    ProcessGraphCommands();
    m_ScriptMethods.Forget();
}

DirectorManager& GetDirectorManager()
{
    // The first use makes the manager and registers its destruction at
    // shut-down.
    if (!s_DirectorManager.IsCreated())
        s_DirectorManager.Register("DirectorManager", "Director", false, 0);
    return *s_DirectorManager;
}
