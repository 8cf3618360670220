#pragma once
// Refuses immediate destruction while callbacks run that must not tear down
// the objects the caller is still walking (controller hits, animation
// events): the restriction word gains the refusal bit for the scope's life
// and gets its saved value back at the end.
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

class DisallowImmediateDestroyScope
{
public:
    DisallowImmediateDestroyScope() : m_Saved(SetDisableImmediateDestruction(IsImmediateDestructionDisabled() | kDisableImmediateDestruction)) {}
    ~DisallowImmediateDestroyScope() { SetDisableImmediateDestruction(m_Saved); }
    DisallowImmediateDestroyScope(const DisallowImmediateDestroyScope&) = delete;
    DisallowImmediateDestroyScope& operator=(const DisallowImmediateDestroyScope&) = delete;

private:
    int32_t m_Saved;
};
