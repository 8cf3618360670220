#pragma once
// Where a playable graph's result goes: an output takes one source playable
// (its root) and applies what the graph computed. Subclasses (the animation
// output) give the kind of playable they accept and the callbacks the
// director runs for them after a phase. Main thread only.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"

class Playable;
class PlayableGraph;
class PlayableOutput;

// One call per phase with every output that asked for the callback.
typedef void (*PlayableOutputCallback)(const dynamic_array<PlayableOutput*>& outputs);

struct PlayableOutputFrameCallback
{
    PlayableOutputCallback callback;
    int32_t phase;
};
typedef std::vector<PlayableOutputFrameCallback> PlayableOutputFrameCallbacks;

class PlayableOutput : public IntrusiveListNode
{
public:
    // The name hash is the complement of the CRC-32 of the output's name.
    PlayableOutput(uint32_t nameHash, PlayableGraph* graph);
    virtual ~PlayableOutput() = default;
    PlayableOutput(const PlayableOutput&) = delete;
    PlayableOutput& operator=(const PlayableOutput&) = delete;

    // Returns the handle node, so every handle to this output turns invalid.
    virtual void Release();
    virtual int32_t GetPlayableKind() const = 0;
    virtual void RegisterFrameCallbacks(PlayableOutputFrameCallbacks& callbacks) = 0;
    // Null detaches; a playable of another kind than GetPlayableKind (and not
    // of the kind every output accepts) is refused.
    virtual bool SetSourcePlayable(Playable* source);
    virtual void OnAnimatorDestroyed(void* object) { (void)object; }
    virtual void NotifyTopologyChanged() = 0;

    PlayableHandle GetHandle();
    // The source while its handle is valid and it is not destroyed.
    Playable* GetSourcePlayable() const;
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    uint32_t GetNameHash() const { return m_NameHash; }
    PlayableGraph* GetGraph() const { return m_Graph; }
    bool IsSourceChanged() const { return m_SourceChanged != 0; }
    void SetSourceChanged(bool changed) { m_SourceChanged = changed ? 1 : 0; }

private:
    PlayableHandleNode* m_HandleNode = nullptr;
    PlayableGraph* m_Graph;
    PlayableHandle m_Source;
    float m_Weight = 1.0f;
    void* m_UserData = nullptr;
    uint32_t m_NameHash;
    uint8_t m_SourceChanged = 0;
};

// The name hash of an output named name.
uint32_t ComputePlayableOutputNameHash(const char* name);
