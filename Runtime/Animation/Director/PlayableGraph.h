#pragma once
// A graph of playables and the outputs their roots feed. The director owns
// every graph: it applies the play, stop and destroy commands the control
// operations queue, and evaluates the playing graphs in their phase. Main
// thread only, except evaluation of a graph on a worker.
#include <cstdint>
#include "Runtime/Animation/Director/FrameData.h"
#include "Runtime/Animation/Director/PlayableOutput.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"

class DirectorManager;
class Playable;

enum PlayableGraphFlags : uint8_t
{
    kGraphPlaying = 0x1,
    kGraphEvaluateWhenNotPlaying = 0x2,
    kGraphEvaluateInParallel = 0x4,
    kGraphStructureChanged = 0x8
};

enum PlayableGraphTimeUpdateMode : int32_t
{
    kGraphTimeDirector = 0,
    kGraphTimeScaled = 1,
    kGraphTimeUnscaled = 2,
    kGraphTimeManual = 3
};

enum { kDirectorPhaseCount = 7 };

class PlayableGraph : public IntrusiveListNode
{
public:
    // Frame counter of a new graph.
    static constexpr uint64_t kFirstFrame = 0xDEADBEEFu;

    // A new stopped graph in phase 2, in the director's stopped list.
    static PlayableGraph* Create(DirectorManager& director);
    PlayableHandle GetHandle();
    // The graph a handle names, null when the handle is dead.
    static PlayableGraph* FromHandle(const PlayableHandle& handle);

    void Play();
    void Stop();
    // Kills every handle to the graph at once and queues its destruction.
    static void Destroy(const PlayableHandle& handle);
    void SetTimeUpdateMode(int32_t mode);
    int32_t GetTimeUpdateMode() const { return m_TimeUpdateMode; }
    // Ignored while the graph plays.
    void SetPhase(int32_t phase);
    int32_t GetPhase() const { return m_Phase; }

    // The graph owns what it is given (made with new) and deletes it when it
    // is destroyed.
    void AddPlayable(Playable& playable);
    void AddOutput(PlayableOutput& output);
    void DestroyPlayable(const PlayableHandle& handle);
    void DestroySubgraph(const PlayableHandle& handle);

    void Evaluate(int32_t evaluationType, double deltaTime);
    void EvaluateImmediately(double deltaTime);
    void ProcessPendingDestructions();
    void DestroyContents();

    uint64_t GetFrameCounter() const { return m_FrameCounter; }
    void NextFrame() { ++m_FrameCounter; }
    uint8_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint8_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint8_t flag) { m_Flags = uint8_t(m_Flags | flag); }
    void ClearFlag(uint8_t flag) { m_Flags = uint8_t(m_Flags & ~flag); }
    int32_t GetPlayableCount() const { return m_PlayableCount; }
    double GetLastDeltaTime() const { return m_LastDeltaTime; }
    IntrusiveList<Playable>& GetPlayables() { return m_Playables; }
    IntrusiveList<PlayableOutput>& GetOutputs() { return m_Outputs; }
    // Every output with its source-changed byte set hears of the change.
    void NotifyChangedOutputs();

    // The destroy command: the destroy evaluation, the contents released, the
    // handle node returned and the graph freed.
    static void Free(PlayableGraph* graph);

private:
    PlayableGraph() = default;
    ~PlayableGraph() = default;
    void DestroySubtree(Playable* playable);

    PlayableHandleNode* m_HandleNode = nullptr;
    int32_t m_TimeUpdateMode = kGraphTimeDirector;
    uint64_t m_FrameCounter = kFirstFrame;
    int32_t m_Phase = 2;
    int32_t m_PlayableCount = 0;
    double m_LastDeltaTime = 0.0;
    IntrusiveList<Playable> m_Playables;
    dynamic_array<PlayableHandle> m_PendingDestructions{kMemDirector};
    IntrusiveList<PlayableOutput> m_Outputs;
    uint8_t m_Flags = kGraphEvaluateInParallel | kGraphStructureChanged;
};

// Appends node to the end of list, taking it out of any list first.
template<class T> void AppendToList(IntrusiveList<T>& list, T& node)
{
    node.RemoveFromList();
    if (list.empty())
        list.push_front(node);
    else
        node.InsertAfter(*list.back());
}
