#pragma once
// A node of a playable graph: weighted inputs, outputs, a local time, a speed,
// a duration and a play state. Subclasses (the animation playables) override
// the virtual operations; the base keeps the connection rules and the time
// arithmetic. A playable may carry a script object, which receives the six
// script messages its class has. Main thread only, except evaluation of a
// graph on a worker.
#include <cstdint>
#include "Runtime/Animation/Director/ConnectionBlockPool.h"
#include "Runtime/Animation/Director/FrameData.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class PlayableGraph;

enum PlayableFlags : uint16_t
{
    kPlayableDestroyed = 0x1,
    kPlayableTimeSet = 0x2,
    kPlayablePropagateSetTime = 0x4,
    kPlayableGraphStartSent = 0x8,
    kPlayableGraphStopSent = 0x10,
    kPlayableDone = 0x20,
    kPlayableTimeJumped = 0x40,
    kPlayableConnectionsChanged = 0x80,
    kPlayableTraverseInputs = 0x100
};

enum PlayableWrapMode : int32_t
{
    kPlayableWrapClamp = 0,
    kPlayableWrapLoop = 1,
    kPlayableWrapHold = 2
};

// A kind every output accepts.
enum { kPlayableKindAny = 3 };

// What a traversal hands the visit of one playable.
struct PlayableTraversal
{
    FrameData* data;
    Playable* playable;
    Playable* parent;
};

class Playable : public IntrusiveListNode
{
public:
    explicit Playable(int32_t playableKind) : Playable(nullptr, nullptr, playableKind) {}
    // Keeps scriptObject (its class then is the object's), else a new object
    // of scriptClass when one is given, and looks the class's messages up.
    Playable(ScriptingObjectPtr scriptObject, const ScriptClass* scriptClass, int32_t playableKind);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Only a playable whose script messages were never looked up.
    virtual bool CanEvaluateInParallel() const { return m_ScriptMethodIndex == 0; }
    virtual void SetInputWeight(int32_t index, float weight);
    virtual float GetInputWeight(int32_t index) const;
    virtual void PrepareFrame(const PlayableTraversal& traversal);
    virtual void SetDuration(double duration) { m_Duration = duration; }
    virtual double GetDuration() const { return m_Duration; }
    virtual void SetTime(double time);
    virtual double GetTime() const { return m_Time; }
    virtual void SetPlayState(int32_t state) { m_PlayState = state; }
    virtual int32_t GetPlayState() const { return m_PlayState; }
    virtual void ProcessFrame(const FrameData& data, ScriptingObjectPtr userData);
    // The script object's class; without one the engine's script class of
    // playables.
    virtual const ScriptClass* GetScriptClass() const;
    virtual bool IsScriptClass(const ScriptClass* klass) const { return klass == GetScriptClass(); }
    virtual void OnPlayStateChanged(int32_t state) { (void)state; }
    // "OnGraphStop" when the start was sent and the stop not, then
    // "OnDestroy"; the script object is released and every handle dies.
    virtual void OnDestroy();
    virtual void AdvanceTime(double delta);
    virtual bool SetInputConnection(Playable* source, int32_t port);
    virtual bool SetOutputConnection(Playable* destination, int32_t port);
    virtual void DisconnectInput(int32_t port);
    virtual void DisconnectOutput(int32_t port);

    PlayableHandle GetHandle();
    void SetSpeed(double speed) { m_Speed = speed; }
    double GetSpeed() const { return m_Speed; }
    double GetPreviousTime() const { return m_PreviousTime; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    int32_t GetPlayableKind() const { return m_PlayableKind; }

    uint16_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint16_t flag) { m_Flags = uint16_t(m_Flags | flag); }
    void ClearFlag(uint16_t flag) { m_Flags = uint16_t(m_Flags & ~flag); }
    // Sets the changed flag here and the structure-changed flag of the graph.
    void MarkChanged();

    int32_t GetInputCount() const { return int32_t(m_Connections->inputs.size()); }
    int32_t GetOutputCount() const { return int32_t(m_Connections->outputs.size()); }
    const PlayableConnection& GetInput(int32_t port) const { return m_Connections->inputs[size_t(port)]; }
    const PlayableConnection& GetOutput(int32_t port) const { return m_Connections->outputs[size_t(port)]; }
    int32_t GetConnectionSizeClass() const { return m_Connections->sizeClass; }

    // Connects source's output port to destination's input port (destination
    // may be the reserved port marker); copies the destination's context into
    // the source's subtree. Undoes the output step when the input step fails.
    static bool Connect(Playable* source, Playable* destination, int32_t sourceOutputPort, int32_t destinationInputPort);
    static void DisconnectInputAndContext(Playable* playable, int32_t port);
    void DisconnectAllInputs();
    void DisconnectAllOutputs();

    PlayableGraph* GetGraph() const { return m_Graph; }
    void SetGraph(PlayableGraph* graph) { m_Graph = graph; }
    uint64_t GetLastPreparedFrame() const { return m_LastPreparedFrame; }
    void SetLastPreparedFrame(uint64_t frame) { m_LastPreparedFrame = frame; }
    int32_t GetLastNotifiedPlayState() const { return m_LastNotifiedPlayState; }
    void SetLastNotifiedPlayState(int32_t state) { m_LastNotifiedPlayState = state; }

    // Sends one of the six messages when the script object's class has it:
    // the script frame data of data for the messages that take one, then the
    // user data (ProcessFrame) or the new state (OnPlayStateChanged).
    void SendScriptMessage(int32_t message, const FrameData* data = nullptr, ScriptingObjectPtr userData = nullptr, int32_t state = 0);
    ScriptingObjectPtr GetScriptObject() const { return m_ScriptObject.GetTarget(); }
    int16_t GetScriptMethodIndex() const { return m_ScriptMethodIndex; }

protected:
    // Where a subclass keeps the context that connections hand down; null in
    // the base.
    void** m_ContextSlot = nullptr;

private:
    static void SetSubtreeContext(Playable* playable, void* context);

    ConnectionBlock* m_Connections;
    uint64_t m_LastPreparedFrame = ~uint64_t(0);
    double m_Time = 0.0;
    double m_PreviousTime = 0.0;
    double m_Duration;
    double m_Speed = 1.0;
    int32_t m_PlayState = 1;
    int32_t m_LastNotifiedPlayState = -1;
    int32_t m_PlayableKind;
    PlayableHandleNode* m_HandleNode = nullptr;
    // 0 not looked up, -1 no messages, else the director's table index.
    int16_t m_ScriptMethodIndex = 0;
    ScriptingObjectHandle m_ScriptObject;
    PlayableGraph* m_Graph = nullptr;
    uint16_t m_Flags = kPlayableConnectionsChanged | kPlayableTraverseInputs;
    int32_t m_WrapMode = kPlayableWrapHold;
};
