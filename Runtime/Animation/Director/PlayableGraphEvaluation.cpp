// One evaluation of a graph: every output's tree from its root down, each
// playable advanced and prepared once per frame, weight, speed and play state
// multiplied down the connections.
#include "Runtime/Animation/Director/DirectorScriptMethods.h"
#include "Runtime/Animation/Director/OutputCallbackList.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
// Sends each message only on a transition. The flags and the last notified state make repeated
// calls harmless when several paths reach one playable with the same state.
void NotifyPlayState(Playable& playable, const FrameData& data)
{
    const int32_t type = data.evaluationType;
    // An immediate evaluation counts as a start too, because a graph in manual mode gets no play
    // command from Play.
    if ((type == kEvaluateGraphStart || type == kEvaluateImmediately) && !playable.HasFlag(kPlayableGraphStartSent))
    {
        playable.SendScriptMessage(kDirectorOnGraphStart);
        playable.SetFlag(kPlayableGraphStartSent);
        playable.ClearFlag(kPlayableGraphStopSent | kPlayableDone);
    }
    if (data.effectivePlayState != playable.GetLastNotifiedPlayState())
    {
        // Stored before the callbacks run, so code they call already sees the new state.
        playable.SetLastNotifiedPlayState(data.effectivePlayState);
        playable.OnPlayStateChanged(data.effectivePlayState);
        playable.SendScriptMessage(kDirectorOnPlayStateChanged, &data, nullptr, data.effectivePlayState);
    }
    // Comes after the play state change, so a stopping playable hears state 0 first and the graph
    // stop second. Clearing the start flag lets a later start send its message again.
    if (type == kEvaluateGraphStop && playable.HasFlag(kPlayableGraphStartSent) && !playable.HasFlag(kPlayableGraphStopSent))
    {
        playable.SendScriptMessage(kDirectorOnGraphStop);
        playable.SetFlag(kPlayableGraphStopSent);
        playable.ClearFlag(kPlayableGraphStartSent);
    }
}

// False stops the branch: the playable was prepared this frame already, or
// does not traverse its inputs.
bool Visit(const PlayableTraversal& traversal, bool& connectionsChanged)
{
    Playable& playable = *traversal.playable;
    FrameData& data = *traversal.data;
    // Start, stop and destroy evaluations only notify: no time passes, nothing is prepared, and
    // the frame id is left unmarked.
    if (data.evaluationType != kEvaluatePhase && data.evaluationType != kEvaluateImmediately)
    {
        NotifyPlayState(playable, data);
        return playable.HasFlag(kPlayableTraverseInputs);
    }
    // A playable shared by two parents or outputs is advanced and prepared on the first path that
    // reaches it, with that path's weight and speed. The frame counter must therefore move on
    // between frames, or the whole tree is skipped.
    if (playable.GetLastPreparedFrame() == data.frameId)
        return false;
    playable.SetLastPreparedFrame(data.frameId);
    if (data.effectivePlayState == 1)
    {
        playable.AdvanceTime(data.deltaTime * data.effectiveSpeed);
        // The root's time was copied before it advanced, so it is read again for PrepareFrame and
        // the inputs below.
        if (traversal.parent == nullptr)
            data.time = playable.GetTime();
    }
    NotifyPlayState(playable, data);
    if (data.effectivePlayState == 1)
        playable.PrepareFrame(traversal);
    if (playable.HasFlag(kPlayableConnectionsChanged))
    {
        playable.ClearFlag(kPlayableConnectionsChanged);
        connectionsChanged = true;
    }
    return playable.HasFlag(kPlayableTraverseInputs);
}

void Traverse(FrameData& data, Playable& playable, Playable* parent, bool& connectionsChanged)
{
    if (!Visit(PlayableTraversal{&data, &playable, parent}, connectionsChanged))
        return;
    // Only these four change below a playable; saving them, not the whole
    // record, keeps the walk free of wide copies of narrow stores.
    const float parentWeight = data.weight;
    const float parentEffectiveWeight = data.effectiveWeight;
    const float parentEffectiveSpeed = data.effectiveSpeed;
    const int32_t parentPlayState = data.effectivePlayState;
    for (int32_t port = 0; port < playable.GetInputCount(); ++port)
    {
        const PlayableConnection& input = playable.GetInput(port);
        if (input.playable == nullptr || input.playable == kReservedPlayablePort)
            continue;
        Playable& child = *input.playable;
        // With a parent effective weight of 0.5 and an input weight of 0.5, the child gets weight
        // 0.5 and effective weight 0.25. The saved parent values are used because data still holds
        // the previous sibling's after its Traverse returns.
        data.weight = input.weight;
        data.effectiveWeight = parentEffectiveWeight * input.weight;
        data.effectiveSpeed = float(parentEffectiveSpeed * child.GetSpeed());
        // A paused parent pauses everything below it; the children are still visited and marked as
        // prepared, but their time stands still.
        data.effectivePlayState = parentPlayState == 1 && child.GetPlayState() == 1 ? 1 : 0;
        Traverse(data, child, &playable, connectionsChanged);
    }
    data.weight = parentWeight;
    data.effectiveWeight = parentEffectiveWeight;
    data.effectiveSpeed = parentEffectiveSpeed;
    data.effectivePlayState = parentPlayState;
}
}

void PlayableGraph::Evaluate(int32_t evaluationType, double deltaTime)
{
    FrameData base;
    base.frameId = m_FrameCounter;
    base.deltaTime = deltaTime;
    base.effectivePlayState = evaluationType == kEvaluateGraphStop || evaluationType == kEvaluateGraphDestroy ? 0 : 1;
    base.evaluationType = evaluationType;
    m_LastDeltaTime = deltaTime;
    if (m_Outputs.empty())
    {
        WarningString("PlayableGraph being evaluated with no outputs. Playables will not be updated");
        return;
    }
    for (PlayableOutput& output : m_Outputs)
    {
        Playable* root = output.GetSourcePlayable();
        if (root == nullptr)
            continue;
        // Each output starts from its own copy, so one root's time, speed and play state do not
        // reach the next.
        FrameData data = base;
        data.time = root->GetTime();
        if (data.effectivePlayState == 1)
            data.effectivePlayState = root->GetPlayState();
        data.effectiveSpeed = float(root->GetSpeed());
        bool connectionsChanged = false;
        Traverse(data, *root, nullptr, connectionsChanged);
        if (connectionsChanged)
            output.SetSourceChanged(true);
    }
}

void PlayableGraph::EvaluateImmediately(double deltaTime)
{
    // Without a new frame id, playables prepared in the last frame would be skipped.
    NextFrame();
    Evaluate(kEvaluateImmediately, deltaTime);
    OutputCallbackList phases[kDirectorPhaseCount];
    for (PlayableOutput& output : m_Outputs)
        AddOutputCallbacks(phases, output);
    // Callbacks start only after every output is evaluated, and run in phase order, 0 to 6,
    // whatever the graph's own phase.
    for (const OutputCallbackList& phase : phases)
        RunOutputCallbacks(phase);
    ClearFlag(kGraphEvaluateWhenNotPlaying);
    // Deletion comes last, so playables destroyed during the evaluation or the callbacks stay
    // allocated until both are over.
    ProcessPendingDestructions();
}
