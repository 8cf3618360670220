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
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "tools/DataBuilder/ClipAuthoring.h"

namespace
{
struct AnimatorProbeState
{
    GameObject* root = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
    Sprite* sprites[2] = {};
    AnimationClip* clip = nullptr;
    AnimationClipPlayable* playable = nullptr;
    PlayableHandle graph;
    AnimationPlayableOutput* output = nullptr;
};
AnimatorProbeState s_Probe;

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

bool Build()
{
    s_Probe.root = CreateGameObject("AnimatorProbe", { "Transform" });
    GameObject* body = CreateGameObject("Body", { "Transform", "SpriteRenderer" });
    if (s_Probe.root == nullptr || body == nullptr)
        return false;
    body->FindTransform()->SetParent(s_Probe.root->FindTransform(), kLocalValuesStay);
    s_Probe.renderer = static_cast<SpriteRenderer*>(body->GetComponentAt(1));
    for (Sprite*& sprite : s_Probe.sprites)
        sprite = static_cast<Sprite*>(Object::Produce(&TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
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
    return true;
}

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
    DestroyObjectImmediate(s_Probe.root);
    printf("animator output target %s\n", s_Probe.output->GetTargetAnimator() == nullptr ? "null" : "kept");
    PlayableGraph::Destroy(s_Probe.graph);
    GetDirectorManager().ProcessGraphCommands();
    for (Object* object : { static_cast<Object*>(s_Probe.clip), static_cast<Object*>(s_Probe.sprites[0]), static_cast<Object*>(s_Probe.sprites[1]) })
        DestroySingleObject(object);
}
}

void StepAnimatorProbe(int frame)
{
    if (frame == 1 && !Build())
    {
        printf("animator probe could not build its objects\n");
        s_Probe.root = nullptr;
    }
    else if (s_Probe.root != nullptr && frame >= 2 && frame < 6)
    {
        printf("animator frame %d bound %d sprite %d y %.5f time %.5f\n", frame, s_Probe.animator->IsInitialized() ? 1 : 0, SpriteIndex(),
            s_Probe.renderer->GetGameObject()->FindTransform()->GetLocalPosition().y, s_Probe.playable->GetTime());
        // Past the sprite change, which the frames alone would not reach.
        if (frame == 3)
            s_Probe.playable->SetTime(0.7);
    }
    else if (s_Probe.root != nullptr && frame == 6)
        TearDown();
    fflush(stdout);
}
