#include "Runtime/Animation/Playables/AnimationOffsetPlayable.h"

const ScriptClass* AnimationOffsetPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimationOffsetPlayable");
}

bool AnimationOffsetPlayable::IsScriptClass(const ScriptClass* klass) const
{
    const ScriptClass* own = FindDirectorScriptClass("AnimationOffsetPlayable");
    return (own != nullptr && klass == own) || AnimationPlayable::IsScriptClass(klass);
}
