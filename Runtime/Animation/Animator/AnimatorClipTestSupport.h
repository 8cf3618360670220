#pragma once
// Test support: one-second clips of three dense curves over two frames: one
// moving a child's position, one whose motion curves move the root from
// (0, 0, 0) to (2, 0, 0), and an output of a graph of its own that feeds it
// to an animator.
#include <cstring>
#include <vector>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Clips/Muscle/ClipMuscleConstant.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/PlayableGraph.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPlayableOutput.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Animation/Controller/AnimatorController.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"

// The clip's muscle constant: from 0 to 1 second, three dense curves whose
// two frames are the six samples (kept by the caller).
inline motus::ClipMuscleConstant* MakeTwoFrameDenseClip(AnimationClip& clip, std::vector<float>& samples)
{
    motus::ClipMuscleConstant* constant = clip.CreateMuscleClip(1024);
    constant->m_StartTime = 0.0f;
    constant->m_StopTime = 1.0f;
    motus::DenseClip& dense = constant->m_Clip->m_DenseClip;
    dense.m_FrameCount = 2;
    dense.m_CurveCount = 3;
    dense.m_SampleRate = 1.0f;
    dense.m_SampleArraySize = uint32_t(samples.size());
    dense.m_SampleArray.Reset(samples.data());
    return constant;
}

// A one-second clip moving "Arm" (or the object at path, "" the animator's
// own) from (0, 0, 0) to (2, 4, 6) in two dense frames; or, with attribute
// 3, scaling it so.
struct ArmClip
{
    AnimationClip* clip = ProduceForTest<AnimationClip>();
    std::vector<float> samples{ 0, 0, 0, 2, 4, 6 };

    explicit ArmClip(const char* path = "Arm", uint32_t attribute = 1)
    {
        MakeTwoFrameDenseClip(*clip, samples);
        GenericBinding position;
        position.path = CRCDone(CRCFeed(CRCBegin(), path, std::strlen(path)));
        position.attribute = attribute;
        position.typeID = TypeRecords::Transform.classID;
        clip->m_ClipBindingConstant.genericBindings.push_back(position);
    }
    ~ArmClip() { DestroySingleObject(clip); }
    ArmClip(const ArmClip&) = delete;
    ArmClip& operator=(const ArmClip&) = delete;
};

struct MotionClip
{
    AnimationClip* clip = ProduceForTest<AnimationClip>();
    std::vector<float> samples{ 0, 0, 0, 2, 0, 0 };

    MotionClip()
    {
        motus::ClipMuscleConstant* constant = MakeTwoFrameDenseClip(*clip, samples);
        for (int32_t slot = 0; slot < 3; ++slot)
        {
            // Slots 0-2 are the motion translation.
            constant->m_IndexArray[slot] = slot;
            const char* names[] = { "MotionT.x", "MotionT.y", "MotionT.z" };
            GenericBinding binding;
            binding.attribute = CRCDone(CRCFeed(CRCBegin(), names[slot], std::strlen(names[slot])));
            binding.typeID = TypeRecords::Animator.classID;
            binding.customType = 8;
            clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        }
    }
    ~MotionClip() { DestroySingleObject(clip); }
    MotionClip(const MotionClip&) = delete;
    MotionClip& operator=(const MotionClip&) = delete;

    // The clip played from 0 on a new graph, fed to animator.
    AnimationPlayableOutput* FeedTo(Animator& animator) const
    {
        PlayableGraph* graph = PlayableGraph::Create(GetDirectorManager());
        AnimationClipPlayable* playable = CreateAnimationPlayable<AnimationClipPlayable>(*graph);
        playable->SetClip(clip);
        AnimationPlayableOutput* output = CreateAnimationPlayableOutput(*graph, "Motion");
        output->SetTargetAnimator(&animator);
        output->SetSourcePlayable(playable);
        return output;
    }
};

// The controller's two clips are the motion clip, its set built again.
inline void PlayMotionClip(AnimatorController& controller, const MotionClip& motion)
{
    for (int32_t i = 0; i < 2; ++i)
        controller.GetFields().m_AnimationClips.push_back(PPtr<AnimationClip>(motion.clip->GetInstanceID()));
    controller.AwakeAfterLoad(kDidLoadFromDisk);
}

// The Animator of a new active game object "Hero" of objects, running
// controller, bound.
inline Animator* MakeControlledAnimator(TestGameObjects& objects, const RuntimeAnimatorController& controller, bool applyRootMotion)
{
    GameObject* hero = objects.MakeGameObject("Hero");
    Animator* animator = objects.AddComponent<Animator>(*hero);
    animator->m_ApplyRootMotion = applyRootMotion;
    animator->m_Controller = PPtr<RuntimeAnimatorController>(controller.GetInstanceID());
    TestGameObjects::BuildHierarchy(*hero);
    hero->Activate();
    animator->Rebind(false);
    return animator;
}
