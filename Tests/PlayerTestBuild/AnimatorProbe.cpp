/*
 * Frame 1 builds a sprite hierarchy and three root-motion movers, each fed by its own played
 * graph; later steps read and print what the player loop did to them, and the last frame tears
 * them down. The steps evaluate no animation themselves: they only change a playable's time or an
 * animator's speed between frames. All objects live in s_Probe from step to step. Its root also
 * serves as the sign that the build succeeded, so clearing it turns the later steps off.
 */
#include "Tests/PlayerTestBuild/AnimatorProbe.h"
#include <cstdio>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "tools/DataBuilder/ClipAuthoring.h"

namespace
{
struct AnimatorProbeState
{
    // The renderer and the animators are components and go with their objects; the clips and
    // sprites are separate objects that TearDown must destroy itself.
    GameObject* root = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
    Sprite* sprites[2] = {};
    AnimationClip* clip = nullptr;
    AnimationClipPlayable* playable = nullptr;
    PlayableHandle graph;
    AnimationPlayableOutput* output = nullptr;
    // The movers: root motion applied, one without and one with a body,
    // and one whose animator records its frames, then replays them.
    GameObject* movers[3] = {};
    Rigidbody2D* moverBody = nullptr;
    AnimationClip* motionClip = nullptr;
    PlayableHandle motionGraphs[3];
};
AnimatorProbeState s_Probe;
// The frame of the teardown; the recorded mover is printed up to the frame before it.
constexpr int kAnimatorProbeLastFrame = 17;

// Valid only for a mover built without a body: its Transform is component 0 and the Animator added
// next is 1. With a body, index 1 would be the Rigidbody2D.
Animator& RecordedAnimator()
{
    return *static_cast<Animator*>(s_Probe.movers[2]->GetComponentAt(1));
}

// Needs both sprites to exist already, as the curve stores their instance IDs. Both curves address
// the child by the path "Body", which must match the name Build gives it.
AnimationClip* CompileBodyClip()
{
    AuthoredCurve sprite;
    sprite.kind = AuthoredCurve::kSprite;
    sprite.path = "Body";
    sprite.attribute = "m_Sprite";
    sprite.classID = &TypeRecords::SpriteRenderer;
    sprite.sprites = { { 0.0f, PPtr<Object>(s_Probe.sprites[0]->GetInstanceID()) }, { 0.5f, PPtr<Object>(s_Probe.sprites[1]->GetInstanceID()) } };
    AuthoredCurve rise;
    rise.kind = AuthoredCurve::kPosition;
    rise.path = "Body";
    // One unit in one second with slope 1 is a straight line, so y equals the clip time: 0.7
    // seconds gives y 0.7 and, being past 0.5, the second sprite.
    rise.keys = { AuthoredKey{ 0.0f, { 0, 0, 0 }, { 0, 1, 0 }, { 0, 1, 0 } }, AuthoredKey{ 1.0f, { 0, 1, 0 }, { 0, 1, 0 }, { 0, 1, 0 } } };
    AuthoredClip authored;
    authored.name = "AnimatorProbeClip";
    authored.wrapMode = 2;
    authored.curves = { sprite, rise };
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(&TypeRecords::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr || !CompileClip(authored, *clip))
        return nullptr;
    return clip;
}

// Ten seconds moving the root 2 along x a second, through the animator's
// own motion channels.
AnimationClip* CompileMotionClip()
{
    AuthoredCurve motion;
    motion.attribute = "MotionT.x";
    motion.classID = &TypeRecords::Animator;
    // 20 units over 10 seconds match the slope of 2, so the speed is constant and a step of 0.02
    // seconds moves the root by 0.04.
    motion.keys = { AuthoredKey{ 0.0f, { 0 }, { 2 }, { 2 } }, AuthoredKey{ 10.0f, { 20 }, { 2 }, { 2 } } };
    AuthoredClip authored;
    authored.name = "AnimatorProbeMotion";
    authored.curves = { motion };
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(&TypeRecords::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr || !CompileClip(authored, *clip))
        return nullptr;
    return clip;
}

// An Animator applying root motion on a new object (with a body of no
// gravity when asked), fed the motion clip by a played graph of its own.
GameObject* BuildMover(const char* name, bool withBody, PlayableHandle& graphHandle)
{
    // The order of the component names matters: the body is fetched as component 1 below, right
    // after the Transform.
    GameObject* mover = withBody ? CreateGameObject(name, { "Transform", "Rigidbody2D" }) : CreateGameObject(name, { "Transform" });
    core::string error;
    Animator* animator = mover != nullptr ? static_cast<Animator*>(AddComponent(*mover, &TypeRecords::Animator, nullptr, &error)) : nullptr;
    if (animator == nullptr)
        return nullptr;
    animator->m_ApplyRootMotion = true;
    if (withBody)
    {
        s_Probe.moverBody = static_cast<Rigidbody2D*>(mover->GetComponentAt(1));
        s_Probe.moverBody->SetGravityScale(0.0f);
    }
    PlayableGraph* graph = PlayableGraph::Create(GetDirectorManager());
    graph->SetPhase(3);
    AnimationClipPlayable* playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
    // All movers share this one clip, so it must be compiled before the first mover is built and
    // may go only after the last motion graph.
    playable->SetClip(s_Probe.motionClip);
    AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, name);
    output->SetTargetAnimator(animator);
    output->SetSourcePlayable(playable);
    graph->Play();
    // The handle goes back to the caller because TearDown destroys the graph through it,
    // separately from the mover.
    graphHandle = graph->GetHandle();
    return mover;
}

bool Build()
{
    s_Probe.root = CreateGameObject("AnimatorProbe", { "Transform" });
    GameObject* body = CreateGameObject("Body", { "Transform", "SpriteRenderer" });
    if (s_Probe.root == nullptr || body == nullptr)
        return false;
    // The child is in place under the root before the Animator is added, so the clip's path "Body"
    // has an object to lead to.
    body->FindTransform()->SetParent(s_Probe.root->FindTransform(), kLocalValuesStay);
    s_Probe.renderer = static_cast<SpriteRenderer*>(body->GetComponentAt(1));
    for (Sprite*& sprite : s_Probe.sprites)
        sprite = static_cast<Sprite*>(Object::Produce(&TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    // The clip is compiled inside the condition, after the null checks, because CompileBodyClip
    // dereferences both sprites.
    if (s_Probe.sprites[0] == nullptr || s_Probe.sprites[1] == nullptr || (s_Probe.clip = CompileBodyClip()) == nullptr)
        return false;
    core::string error;
    s_Probe.animator = static_cast<Animator*>(AddComponent(*s_Probe.root, &TypeRecords::Animator, nullptr, &error));
    if (s_Probe.animator == nullptr)
        return false;

    PlayableGraph* graph = PlayableGraph::Create(GetDirectorManager());
    graph->SetPhase(3);
    AnimationClipPlayable* playable = s_Probe.playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
    playable->SetClip(s_Probe.clip);
    s_Probe.output = CreateAnimationPlayableOutput(*graph, "AnimatorProbeFeed");
    s_Probe.output->SetTargetAnimator(s_Probe.animator);
    s_Probe.output->SetSourcePlayable(playable);
    graph->Play();
    s_Probe.graph = graph->GetHandle();
    if ((s_Probe.motionClip = CompileMotionClip()) == nullptr)
        return false;
    s_Probe.movers[0] = BuildMover("AnimatorProbePlainMover", false, s_Probe.motionGraphs[0]);
    s_Probe.movers[1] = BuildMover("AnimatorProbeBodyMover", true, s_Probe.motionGraphs[1]);
    s_Probe.movers[2] = BuildMover("AnimatorProbeRecordedMover", false, s_Probe.motionGraphs[2]);
    if (s_Probe.movers[0] == nullptr || s_Probe.movers[1] == nullptr || s_Probe.movers[2] == nullptr)
        return false;
    // Recording starts on frame 1, once the third mover's graph is already playing, so the
    // following frames are the recorded ones.
    RecordedAnimator().StartRecording(0);
    return true;
}

// Needs a completed Build: moverBody is set only while the second mover is built.
void PrintMovers(int frame)
{
    const Vector2f velocity = s_Probe.moverBody->GetVelocity();
    printf("animator move %d plain %.5f body %.5f velocity %.5f\n", frame, s_Probe.movers[0]->FindTransform()->GetPosition().x,
        s_Probe.movers[1]->FindTransform()->GetPosition().x, velocity.x);
}

// Compares instance IDs rather than pointers; -1 means the renderer refers to neither of the
// probe's sprites, for instance because none has been applied yet.
int32_t SpriteIndex()
{
    const int32_t shown = s_Probe.renderer->GetSpriteReference().GetInstanceID();
    for (int32_t i = 0; i < 2; ++i)
        if (s_Probe.sprites[i]->GetInstanceID() == shown)
            return i;
    return -1;
}

void TearDown()
{
    for (int32_t i = 0; i < 3; ++i)
    {
        DestroyObjectImmediate(s_Probe.movers[i]);
        PlayableGraph::Destroy(s_Probe.motionGraphs[i]);
    }
    // The target is asked for between two destructions: after the root, so that the animator is
    // gone, and before the graph, to which the output belongs.
    DestroyObjectImmediate(s_Probe.root);
    printf("animator output target %s\n", s_Probe.output->GetTargetAnimator() == nullptr ? "null" : "kept");
    PlayableGraph::Destroy(s_Probe.graph);
    // Graph commands still waiting are carried out here, before the clips and sprites that the
    // playables used are destroyed.
    GetDirectorManager().ProcessGraphCommands();
    for (Object* object : { static_cast<Object*>(s_Probe.clip), static_cast<Object*>(s_Probe.sprites[0]), static_cast<Object*>(s_Probe.sprites[1]),
             static_cast<Object*>(s_Probe.motionClip) })
        DestroySingleObject(object);
}
}

void StepAnimatorProbe(int frame)
{
    if (frame == 1 && !Build())
    {
        printf("animator probe could not build its objects\n");
        // Build may have set the root before it failed; clearing it keeps the later steps away
        // from members that were never filled.
        s_Probe.root = nullptr;
    }
    if (s_Probe.root != nullptr && frame >= 2 && frame < kAnimatorProbeLastFrame)
    {
        // Printed before the speed changes, so the line of frame 6 still belongs to the recording,
        // and the reversed speed can show from frame 7 on.
        printf("animator recorded %d x %.5f playback %.5f\n", frame, s_Probe.movers[2]->FindTransform()->GetPosition().x,
            RecordedAnimator().GetPlaybackTime());
        // Five frames recorded: back through them.
        if (frame == 6)
            RecordedAnimator().SetSpeed(-1.0f);
    }
    if (s_Probe.root != nullptr && frame >= 2 && frame < 6)
    {
        // The time jump of frame 3 comes after this line, so frame 3 still prints the old time and
        // sprite; frame 4 is the first that can show the second sprite.
        printf("animator frame %d bound %d sprite %d y %.5f time %.5f\n", frame, s_Probe.animator->IsInitialized() ? 1 : 0, SpriteIndex(),
            s_Probe.renderer->GetGameObject()->FindTransform()->GetLocalPosition().y, s_Probe.playable->GetTime());
        PrintMovers(frame);
        // Past the sprite change, which the frames alone would not reach.
        if (frame == 3)
            s_Probe.playable->SetTime(0.7);
    }
    else if (s_Probe.root != nullptr && frame == kAnimatorProbeLastFrame)
        TearDown();
    // After the teardown the root pointer stays set, but no branch matches a frame past the last
    // one, so later steps do nothing but flush.
    fflush(stdout);
}
