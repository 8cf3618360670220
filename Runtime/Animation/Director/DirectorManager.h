#pragma once
// The single owner of every playable graph: the playing and stopped lists,
// the queue of play, stop and destroy commands, the seven update phases the
// player loop runs, the per-phase output callbacks, and the pools of handle
// nodes and connection blocks the graphs use. Made on first use, freed at
// shut-down; its player-loop steps are installed when it is made.
#include <cstdint>
#include "Runtime/Animation/Director/ConnectionBlockPool.h"
#include "Runtime/Animation/Director/DirectorScriptMethods.h"
#include "Runtime/Animation/Director/HandleNodePool.h"
#include "Runtime/Animation/Director/OutputCallbackList.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Threads/AtomicStack.h"

enum PlayableGraphCommand : int32_t
{
    kGraphCommandPlay = 0,
    kGraphCommandStop = 1,
    kGraphCommandDestroy = 2
};

struct DirectorFrameRecord
{
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double directorDeltaTime = 0.0;
};

struct DirectorEvaluationItem
{
    DirectorFrameRecord record;
    PlayableGraph* graph;
};

class DirectorManager
{
public:
    // Playable handle nodes made with the manager, and their version.
    enum { kPlayableNodesAtStart = 128, kPlayableNodeStartVersion = 11 };
    // Passes of one ProcessGraphCommands call over commands queued meanwhile.
    enum { kMaxCommandPasses = 10 };

    DirectorManager();
    ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    HandleNodePool& GetPlayableNodes() { return m_PlayableNodes; }
    HandleNodePool& GetGraphNodes() { return m_GraphNodes; }
    HandleNodePool& GetOutputNodes() { return m_OutputNodes; }
    ConnectionBlockPool& GetConnectionBlocks() { return m_ConnectionBlocks; }
    IntrusiveList<PlayableGraph>& GetPlayingGraphs() { return m_PlayingGraphs; }
    IntrusiveList<PlayableGraph>& GetStoppedGraphs() { return m_StoppedGraphs; }

    // Any thread.
    void QueueGraphCommand(PlayableGraph& graph, int32_t command);
    // Applies the queued commands in the order they were queued, with those
    // queued while applying, for at most ten passes; later ones stay queued.
    void ProcessGraphCommands();
    void RebuildEvaluationLists();

    // The frame records from the time manager; the graphs of the phases that
    // use each record move to their next frame.
    void PrepareFrame(float timeScale, float deltaTime, float unscaledDeltaTime);
    void PrepareFixedFrame(float timeScale, float fixedDeltaTime, float unscaledDeltaTime);
    // The command queue, the phase's graphs (workers first, on jobs), then the
    // phase's output callbacks.
    void RunPhase(int32_t phase);
    void EvaluatePhase(int32_t phase);
    void RunPhaseCallbacks(int32_t phase);
    // After phase 5: every playing graph's pending destructions, then the
    // command queue.
    void FinishFrame();
    // While the world does not run: the graphs flagged to be evaluated once,
    // then the command queue.
    void UpdateWhenNotPlaying();

    // The method table index of a script class (positive, or -1 for a class
    // without the messages), and the table of an index.
    int16_t GetScriptMethodIndex(const ScriptClass* klass) { return m_ScriptMethods.GetIndex(klass); }
    const DirectorScriptMethodTable& GetScriptMethods(int16_t index) const { return m_ScriptMethods.GetTable(index); }
    // Before the script objects go for a script reload: the queued commands
    // (their messages still reach the old scripts), then every method table
    // is forgotten, so playables keep indices that no longer resolve.
    void ReloadScripts();

    const dynamic_array<DirectorEvaluationItem>& GetWorkerList(int32_t phase) const { return m_WorkerLists[phase]; }
    const dynamic_array<DirectorEvaluationItem>& GetMainThreadList(int32_t phase) const { return m_MainThreadLists[phase]; }
    const DirectorFrameRecord& GetFrameRecord() const { return m_Frame; }
    const DirectorFrameRecord& GetFixedFrameRecord() const { return m_FixedFrame; }

private:
    // One pass: every command queued so far; false when none was.
    bool ApplyQueuedCommands();
    void ApplyCommand(PlayableGraph& graph, int32_t command);
    void NextFrameOfPhases(int32_t first, int32_t end);

    DirectorFrameRecord m_Frame;
    DirectorFrameRecord m_FixedFrame;
    dynamic_array<DirectorEvaluationItem> m_WorkerLists[kDirectorPhaseCount];
    dynamic_array<DirectorEvaluationItem> m_MainThreadLists[kDirectorPhaseCount];
    OutputCallbackList m_OutputCallbacks[kDirectorPhaseCount];
    IntrusiveList<PlayableGraph> m_PlayingGraphs;
    IntrusiveList<PlayableGraph> m_StoppedGraphs;
    AtomicStack* m_Commands;
    HandleNodePool m_PlayableNodes;
    HandleNodePool m_GraphNodes;
    HandleNodePool m_OutputNodes;
    ConnectionBlockPool m_ConnectionBlocks;
    DirectorScriptMethods m_ScriptMethods;
};

// Made on first use, destroyed by the shut-down callbacks.
DirectorManager& GetDirectorManager();
