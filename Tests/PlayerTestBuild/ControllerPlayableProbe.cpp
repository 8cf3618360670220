/*
 * A small controller is authored in memory, compiled into an AnimatorController and played in a
 * graph, while its state is printed frame by frame. One static object owns the controller, points
 * to the playable and serves as both output target and behaviour sender. The step function calls
 * it in a fixed order: build, make the graph, report, destroy. If the build fails, no graph is
 * made and the reports stay silent.
 */
#include "Tests/PlayerTestBuild/ControllerPlayableProbe.h"
#include <cstdio>
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Animation/Controller/StateMachine/StateMachinePlayables.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Tests/PlayerTestBuild/ProbeOutputTarget.h"
#include "tools/DataBuilder/AnimatorControllerAuthoring.h"

namespace
{
// The parts refer to each other by name: the condition's "Jump", the destination "Run" and the
// default "Idle" must each match a parameter or state declared here.
AuthoredController ProbeController()
{
    AuthoredController controller;
    controller.name = "ProbeController";
    AuthoredParameter jump;
    jump.name = "Jump";
    jump.type = motus::kTriggerType;
    controller.parameters = { jump };
    AuthoredLayer base;
    base.name = "Base";
    controller.layers = { base };
    AuthoredTransition toRun;
    toRun.name = "IdleToRun";
    toRun.destination.state = "Run";
    // In seconds: the states play no clip, so they have no length to
    // measure a transition by.
    toRun.duration = 0.05f;
    // At 60 frames a second, 0.05 s is about three frames, so a transition begun around frame 3
    // can also end before the last report at frame 8.
    toRun.hasFixedDuration = true;
    AuthoredCondition onJump;
    onJump.parameter = "Jump";
    toRun.conditions = { onJump };
    AuthoredState idle;
    idle.name = "Idle";
    idle.transitions = { toRun };
    AuthoredState run;
    run.name = "Run";
    AuthoredStateMachine machine;
    machine.name = "Base";
    machine.states = { idle, run };
    machine.defaultState = "Idle";
    controller.stateMachines = { machine };
    return controller;
}

// The animator's part for the probe: the output's target, and a sender
// that lets the state machines run and sends no messages.
class ProbeControllerAnimator final : public ProbeOutputTarget, public motus::IStateMachineBehaviourSender
{
public:
    // When compiling fails, the new object stays in m_Controller until Destroy deletes it.
    bool Build()
    {
        m_Controller = static_cast<AnimatorController*>(Object::Produce(&TypeRecords::AnimatorController, 0, kMemBaseObject, kCreateObjectDefault));
        return m_Controller != nullptr && CompileController(ProbeController(), m_Controller->GetFields());
    }

    // Needs a successful Build first, as the playable is given m_Controller before its bindings
    // are allocated.
    PlayableHandle MakeGraph()
    {
        PlayableGraph* graph = NewProbeGraph();
        m_Playable = CreateAnimationPlayable<AnimatorControllerPlayable>(*graph);
        m_Playable->SetController(m_Controller);
        PlayableEvaluationSettings settings;
        // The settings get a pointer to this object, which is static and so outlives the graph.
        settings.behaviourSender = this;
        m_Playable->AllocateBindings(settings);
        return PlayProbeGraph(*graph, m_Playable);
    }

    // The graph goes first because its playable uses the controller. Both pointers are then
    // cleared, which makes later calls of Report and Jump do nothing.
    void Destroy(const PlayableHandle& graph)
    {
        DestroyProbeGraph(graph);
        m_Playable = nullptr;
        if (m_Controller != nullptr)
            DestroySingleObject(m_Controller);
        m_Controller = nullptr;
    }

    void Report(int frame) const
    {
        if (m_Playable == nullptr)
            return;
        AnimatorStateInfoNative current;
        AnimatorStateInfoNative next;
        // Each record is read only if its call returned true, otherwise a dash is printed. Outside
        // a transition there may be no next state.
        const bool haveCurrent = m_Playable->GetAnimatorStateInfo(0, kStateCurrent, current);
        const bool haveNext = m_Playable->GetAnimatorStateInfo(0, kStateNext, next);
        // Starts as false, so the line has a defined value even if GetBool does not write one.
        bool jump = false;
        m_Playable->GetBool(AuthoredNameID("Jump"), jump);
        printf("controller state %s next %s transition %d jump %d layers %d frame %d\n",
            haveCurrent ? m_Playable->ResolveHash(uint32_t(current.nameHash)).c_str() : "-",
            haveNext ? m_Playable->ResolveHash(uint32_t(next.nameHash)).c_str() : "-", m_Playable->IsInTransition(0) ? 1 : 0, jump ? 1 : 0,
            m_Playable->GetLayerCount(), frame);
        fflush(stdout);
    }

    void Jump() const
    {
        if (m_Playable != nullptr)
            m_Playable->SetTrigger(AuthoredNameID("Jump"));
    }

    void RunUpdatePass(int32_t) override {}

    // Follows the playable's lifetime: true from MakeGraph until Destroy.
    bool IsValid() const override { return m_Playable != nullptr; }
    bool IsActive() const override { return true; }
    bool IsHoldingBack() const override { return false; }
    void SendStateMachineEnter(uint32_t, int32_t) override {}
    void SendStateMachineExit(uint32_t, int32_t) override {}

private:
    AnimatorController* m_Controller = nullptr;
    AnimatorControllerPlayable* m_Playable = nullptr;
};

// Static because the steps are spread over several frames and need the same controller and graph.
ProbeControllerAnimator s_ControllerAnimator;
PlayableHandle s_ControllerGraph;
}

void StepControllerPlayableProbe(int frame)
{
    if (frame == 1)
    {
        if (!s_ControllerAnimator.Build())
        {
            printf("controller probe could not compile its controller\n");
            fflush(stdout);
            return;
        }
        s_ControllerGraph = s_ControllerAnimator.MakeGraph();
    }
    // The trigger is set before this frame's Report, so the line of frame 3 is read after the
    // change.
    if (frame == 3)
        s_ControllerAnimator.Jump();
    if (frame >= 1 && frame <= 8)
        s_ControllerAnimator.Report(frame);
    if (frame == 9)
        s_ControllerAnimator.Destroy(s_ControllerGraph);
}
