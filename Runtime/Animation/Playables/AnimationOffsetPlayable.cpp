/*
 * Identifies the offset node to the script layer by its own class name, or else by the base node's
 * check.
 */
#include "Runtime/Animation/Playables/AnimationOffsetPlayable.h"

const ScriptClass* AnimationOffsetPlayable::GetScriptClass() const
{
    return FindDirectorScriptClass("AnimationOffsetPlayable");
}

bool AnimationOffsetPlayable::IsScriptClass(const ScriptClass* klass) const
{
    return IsDirectorScriptClass(klass, "AnimationOffsetPlayable") || AnimationPlayable::IsScriptClass(klass);
}
