#pragma once
// ControllerWorkspace: the scratch of one controller evaluation, nothing of
// it carried between frames: per state machine a workspace and an output,
// the flag bytes of the bool and trigger values (where the steps mark the
// triggers they consumed) and the motion-set scratch. Plain pointers; never
// cloned.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

namespace motus
{
struct ControllerConstant;
struct StateMachineOutput;
struct StateMachineWorkspace;

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    // One per bool or trigger value, by bool index; null without any.
    uint8_t* m_TriggerFlags = nullptr;
    uint32_t m_TriggerFlagCount = 0;
    uint32_t m_StateMachineCount = 0;
    // As long as the largest motion-set count; null when that is 0.
    uint32_t* m_MotionSetScratch = nullptr;
};

// Null when the allocator fails.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
}
