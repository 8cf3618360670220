/*
 * Builds the id table in the class's static constructor, which Get runs on demand before it reads
 * the table, so callers need no set-up call.
 */
#include "Scripts/Game/Actors/AnimatorParameterIds.h"

#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Animation/Animator.h"

namespace TarvoGame
{
    static_assert(std::size(GameTexts::kAnimatorParameterNames) == AnimatorParameterIds::kCount);

    void AnimatorParameterIds::StaticCtor()
    {
        Ref<Array<int32_t>> table = Array<int32_t>::New(kCount);
        for (int32_t i = 0; i < kCount; ++i)
            (*table)[i] = TarvoEngine::Animator::StringToHash(String::NewFromUTF8(GameTexts::kAnimatorParameterNames[i]));
        // Stored after the loop has filled it, so ids does not hold a half-built table.
        ids = table;
    }

    int32_t AnimatorParameterIds::Get(int32_t index)
    {
        EnsureClassInitialized<AnimatorParameterIds>();
        Ref<Array<int32_t>> table = ids.Get();
        return (*table)[index];
    }
}
