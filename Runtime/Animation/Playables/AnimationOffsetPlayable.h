#pragma once
// A node that holds a position and a rotation for scripts to read and
// write (the "AnimationOffsetPlayable" of the script layer); it evaluates
// as its animation inputs do.
#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class AnimationOffsetPlayable : public AnimationPlayable
{
public:
    explicit AnimationOffsetPlayable(int32_t playableKind) : AnimationPlayable(playableKind) {}

    const ScriptClass* GetScriptClass() const override;
    bool IsScriptClass(const ScriptClass* klass) const override;

    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    // Stored as given; readers normalise.
    Quaternionf m_Rotation;
};
