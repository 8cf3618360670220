/*
 * Keeps a playable's links, local time and script messages. Connect writes the output side and
 * then the input side, and disconnecting runs through DisconnectInputAndContext, which clears both
 * sides and the context handed down. SetTime leaves a flag that the next AdvanceTime consumes;
 * AdvanceTime in turn leaves the time-jumped flag that SendScriptMessage passes on to script code.
 * Connection blocks, handle nodes and script method tables come from the director, which therefore
 * has to be there when a playable is built and when it is destroyed.
 */
#include "Runtime/Animation/Director/Playable.h"
#include <cfloat>
#include <cmath>
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

Playable::Playable(ScriptingObjectPtr scriptObject, const ScriptClass* scriptClass, int32_t playableKind)
    : m_Connections(GetDirectorManager().GetConnectionBlocks().Take(0))
    , m_Duration(DBL_MAX)
    , m_PlayableKind(playableKind)
{
    // One free output exists from the start, so port 0 can be connected without adding a port.
    m_Connections->outputs.push_back(PlayableConnection{0.0f, nullptr});
    // A given object wins over a given class: scriptClass is replaced by the object's own class.
    if (scriptObject != nullptr)
        scriptClass = Scripting::GetObjectClass(scriptObject);
    else if (scriptClass != nullptr)
        scriptObject = Scripting::NewObject(scriptClass);
    // The strong handle keeps the script object from being collected until OnDestroy or the
    // destructor releases it.
    m_ScriptObject.AcquireStrong(scriptObject);
    if (scriptClass != nullptr)
        m_ScriptMethodIndex = GetDirectorManager().GetScriptMethodIndex(scriptClass);
}

Playable::~Playable()
{
    DirectorManager& director = GetDirectorManager();
    director.GetConnectionBlocks().Return(m_Connections);
    director.GetPlayableNodes().Return(m_HandleNode);
    m_ScriptObject.Release();
}

PlayableHandle Playable::GetHandle()
{
    return GetPooledHandle(GetDirectorManager().GetPlayableNodes(), m_HandleNode, this);
}

// The graph may still be null here, as a playable can be connected before it is added to one.
void Playable::MarkChanged()
{
    SetFlag(kPlayableConnectionsChanged);
    if (m_Graph != nullptr)
        m_Graph->SetFlag(kGraphStructureChanged);
}

// A negative weight or an unknown port is ignored without an error.
void Playable::SetInputWeight(int32_t index, float weight)
{
    if (weight < 0.0f || index < 0 || index >= GetInputCount())
        return;
    m_Connections->inputs[size_t(index)].weight = weight;
}

float Playable::GetInputWeight(int32_t index) const
{
    // -1 cannot be mistaken for a weight set through SetInputWeight, which refuses negative
    // values.
    if (index < 0 || index >= GetInputCount())
        return -1.0f;
    return GetInput(index).weight;
}

void Playable::SetTime(double time)
{
    m_Time = time;
    SetFlag(kPlayableTimeSet);
    // Each playable decides for its own inputs: an input without the propagate flag takes the new
    // time but does not pass it further down.
    if (!HasFlag(kPlayablePropagateSetTime))
        return;
    for (const PlayableConnection& input : m_Connections->inputs)
    {
        if (input.playable != nullptr && input.playable != kReservedPlayablePort)
            input.playable->SetTime(time);
    }
}

void Playable::PrepareFrame(const PlayableTraversal& traversal)
{
    SendScriptMessage(kDirectorPrepareFrame, traversal.data);
}

void Playable::ProcessFrame(const FrameData& data, ScriptingObjectPtr userData)
{
    SendScriptMessage(kDirectorProcessFrame, &data, userData);
}

const ScriptClass* Playable::GetScriptClass() const
{
    if (ScriptingObjectPtr object = m_ScriptObject.GetTarget())
        return Scripting::GetObjectClass(object);
    return GetEngineScriptClasses().Class(kEngineScript_Playable);
}

void Playable::OnDestroy()
{
    // Setting the stop flag afterwards keeps the message from being sent twice.
    if (HasFlag(kPlayableGraphStartSent) && !HasFlag(kPlayableGraphStopSent))
    {
        SendScriptMessage(kDirectorOnGraphStop);
        SetFlag(kPlayableGraphStopSent);
    }
    // Has to come before the release below, since SendScriptMessage does nothing without a script
    // object.
    SendScriptMessage(kDirectorOnDestroy);
    // Without a script object the handle version is left alone here; such handles turn stale when
    // the destructor returns the node to the pool.
    if (!m_ScriptObject.HasHandle())
        return;
    m_ScriptObject.Release();
    m_ScriptMethodIndex = 0;
    // The node stays with this playable, so the destructor raises the version once more: 10
    // becomes 11 here and 12 there.
    if (m_HandleNode != nullptr)
        ++m_HandleNode->version;
}

void Playable::SendScriptMessage(int32_t message, const FrameData* data, ScriptingObjectPtr userData, int32_t state)
{
    ScriptingObjectPtr target = m_ScriptObject.GetTarget();
    if (target == nullptr)
        return;
    DirectorManager& director = GetDirectorManager();
    // Looks the class up when that has not happened yet. An index of -1 is not 0, so a class
    // without messages is not searched again.
    if (m_ScriptMethodIndex == 0)
        m_ScriptMethodIndex = director.GetScriptMethodIndex(Scripting::GetObjectClass(target));
    const ScriptMethodInfo* method = director.GetScriptMethods(m_ScriptMethodIndex).methods[message];
    if (method == nullptr)
        return;
    ScriptInvocation call(target, method);
    // Declared outside the block below because its address is handed to the call, and it has to
    // live until Invoke.
    ScriptFrameData scriptData;
    if (data != nullptr)
    {
        scriptData = MakeScriptFrameData(*data, HasFlag(kPlayableTimeJumped));
        call.AddStruct(&scriptData);
    }
    // Arguments are added in the order of kMessageArguments, against which the method's parameters
    // were checked.
    if (message == kDirectorProcessFrame)
        call.AddObject(userData);
    else if (message == kDirectorOnPlayStateChanged)
        call.AddInt(state);
    // A method may take fewer parameters than the message offers, so the count is cut to what it
    // declares before the call.
    call.ClampArgumentCount();
    call.Invoke();
}

void Playable::AdvanceTime(double delta)
{
    double expected = 0.0;
    // A time set since the last advance is kept as it is for this step. With a previous time of 1,
    // SetTime(3) and a delta of 0.5, the time stays 3 while 1.5 was expected, which counts as a
    // jump.
    if (HasFlag(kPlayableTimeSet))
        expected = m_PreviousTime + delta;
    else
    {
        m_PreviousTime = m_Time;
        const double advanced = m_Time + delta;
        switch (m_WrapMode)
        {
            case kPlayableWrapHold:
                // With a duration of 5, a time of 4.9 and a delta of 0.2, the time stops at 5 and
                // the playable is done. As 5.1 was expected, the step is also marked as a jump.
                m_Time = std::fmin(advanced, m_Duration);
                if (std::fabs(m_Time - m_Duration) <= 1e-30)
                    SetFlag(kPlayableDone);
                break;
            case kPlayableWrapLoop:
                // With a duration of 2, 1.9 + 0.2 wraps to about 0.1. A duration near zero gives 0
                // instead, because fmod by zero is not a number and would stick in the time.
                if (advanced >= m_Duration)
                    m_Time = std::fabs(m_Duration) <= 1e-6 ? 0.0 : std::fmod(advanced, m_Duration);
                else
                    m_Time = advanced;
                break;
            case kPlayableWrapClamp:
                // Stops at the duration as hold does, but does not set the done flag.
                m_Time = advanced > m_Duration ? m_Duration : advanced;
                break;
            default:
                m_Time = advanced;
                break;
        }
        expected = m_PreviousTime + delta;
    }
    // Both flags are cleared before the comparison, so the jump flag describes this advance alone.
    ClearFlag(kPlayableTimeSet | kPlayableTimeJumped);
    // Written as a negated comparison so that a difference that is not a number counts as a jump
    // too.
    if (!(std::fabs(expected - m_Time) <= 1e-6))
        SetFlag(kPlayableTimeJumped);
}

bool Playable::SetInputConnection(Playable* source, int32_t port)
{
    // -1 adds a new input with weight 1. An existing port keeps its weight and changes only its
    // source, which may be null.
    if (port == -1)
    {
        // Grow's result replaces the member, so references into the connection block must not be
        // held across this call.
        m_Connections = GetDirectorManager().GetConnectionBlocks().Grow(m_Connections);
        m_Connections->inputs.push_back(PlayableConnection{1.0f, source});
    }
    else if (port >= 0 && port < GetInputCount())
    {
        PlayableConnection& input = m_Connections->inputs[size_t(port)];
        // A reserved input cannot be overwritten here, whereas SetOutputConnection does let a
        // reserved output be replaced.
        if (input.playable == kReservedPlayablePort)
            return false;
        input.playable = source;
    }
    else
        return false;
    MarkChanged();
    return true;
}

bool Playable::SetOutputConnection(Playable* destination, int32_t port)
{
    // Unlike on the input side, -1 means the first output and adds no port.
    if (port == -1)
        port = 0;
    if (port < 0 || port >= GetOutputCount())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayableConnection& output = m_Connections->outputs[size_t(port)];
    // An output leads to one playable at a time, so even connecting it to the same destination
    // again is refused.
    if (output.playable != nullptr && output.playable != kReservedPlayablePort)
    {
        ErrorString(FormatString("Cannot connect output %d, it is already connected, the tree topology will be invalid. Disconnect it first", port).c_str());
        return false;
    }
    output.playable = destination;
    MarkChanged();
    return true;
}

void Playable::DisconnectInput(int32_t port)
{
    if (port < 0 || port >= GetInputCount())
    {
        ErrorString(FormatString("Attempt to disconnect invalid input (%d)", port).c_str());
        return;
    }
    // The port itself remains, empty and back at weight 1, so the numbers of the other ports do
    // not shift.
    m_Connections->inputs[size_t(port)] = PlayableConnection{1.0f, nullptr};
    MarkChanged();
}

void Playable::DisconnectOutput(int32_t port)
{
    if (port < 0 || port >= GetOutputCount())
    {
        ErrorString(FormatString("Attempt to disconnect invalid output (%d)", port).c_str());
        return;
    }
    m_Connections->outputs[size_t(port)] = PlayableConnection{1.0f, nullptr};
    MarkChanged();
}

// Recurses through the inputs, so the connections must not form a cycle. A playable without a slot
// is passed through, and its inputs are still visited.
void Playable::SetSubtreeContext(Playable* playable, void* context)
{
    if (playable->m_ContextSlot != nullptr)
        *playable->m_ContextSlot = context;
    for (const PlayableConnection& input : playable->m_Connections->inputs)
    {
        if (input.playable != nullptr && input.playable != kReservedPlayablePort)
            SetSubtreeContext(input.playable, context);
    }
}

bool Playable::Connect(Playable* source, Playable* destination, int32_t sourceOutputPort, int32_t destinationInputPort)
{
    if (destination != nullptr && destination != kReservedPlayablePort)
    {
        if (source != nullptr)
        {
            // The output side goes first because it refuses an occupied port; at that point the
            // destination has not been touched.
            if (!source->SetOutputConnection(destination, sourceOutputPort))
                return false;
            // A destination without a slot hands down null, which clears whatever context the
            // source's subtree held.
            SetSubtreeContext(source, destination->m_ContextSlot != nullptr ? *destination->m_ContextSlot : nullptr);
        }
        if (destination->SetInputConnection(source, destinationInputPort))
            return true;
        // The output port now holds destination, so connecting it again
        // would be refused: free it directly.
        if (source != nullptr)
            source->DisconnectOutput(sourceOutputPort == -1 ? 0 : sourceOutputPort);
        return false;
    }
    // With the reserved marker just the source's output is marked, as there is no input side to
    // fill. With a null destination nothing is done and the call still succeeds.
    if (destination == kReservedPlayablePort && source != nullptr)
        return source->SetOutputConnection(kReservedPlayablePort, sourceOutputPort);
    return true;
}

void Playable::DisconnectInputAndContext(Playable* playable, int32_t port)
{
    if (port < 0 || port >= playable->GetInputCount())
    {
        ErrorString(FormatString("Attempt to disconnect invalid input (%d)", port).c_str());
        return;
    }
    // Read before DisconnectInput, which clears the entry.
    Playable* child = playable->GetInput(port).playable;
    playable->DisconnectInput(port);
    if (child != nullptr && child != kReservedPlayablePort)
    {
        if (child->GetOutputCount() > 0)
            child->m_Connections->outputs[0].playable = nullptr;
        SetSubtreeContext(child, nullptr);
    }
    // The base DisconnectInput has already cleared this entry, but that call is virtual; clearing
    // it here leaves the port empty even if an override does not.
    playable->m_Connections->inputs[size_t(port)].playable = nullptr;
    playable->MarkChanged();
}

void Playable::DisconnectAllInputs()
{
    // Ports are emptied rather than removed, so the count holds still during the loop. Reserved
    // ports stay reserved.
    for (int32_t port = 0; port < GetInputCount(); ++port)
    {
        Playable* input = GetInput(port).playable;
        if (input != nullptr && input != kReservedPlayablePort)
            DisconnectInputAndContext(this, port);
    }
}

void Playable::DisconnectAllOutputs()
{
    for (int32_t port = 0; port < GetOutputCount(); ++port)
    {
        Playable* parent = GetOutput(port).playable;
        if (parent == nullptr || parent == kReservedPlayablePort)
            continue;
        // The output knows its parent but not which input it feeds, so the parent's inputs are
        // searched and the first match is cut from that side, which clears the context as well.
        for (int32_t input = 0; input < parent->GetInputCount(); ++input)
        {
            if (parent->GetInput(input).playable == this)
            {
                DisconnectInputAndContext(parent, input);
                break;
            }
        }
    }
}
