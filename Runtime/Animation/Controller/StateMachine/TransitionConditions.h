#pragma once
// When a transition may fire: its exit time crossed between the previous
// and the current normalised time (in the previous loop or the current
// one), then every condition true against the controller values. The
// triggers a firing transition tested are marked in the flag bytes.
#include <cstdint>
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"

namespace motus
{
// Modes 1 (bool true), 2 (bool false), 3 (greater), 4 (less), 6 (int
// equal), 7 (int not equal); anything else, a parameter the layout lacks
// or one of a type the mode does not read is false.
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* layout, const ValueArray* values);
// Every condition of the list true (an empty list is).
bool AllConditionsTrue(const OffsetPtr<OffsetPtr<ConditionConstant> >& conditions, uint32_t count, const ValueArrayConstant* layout,
    const ValueArray* values);
// Sets the flag byte of every trigger a mode-1 condition of the list tests.
void MarkConsumedTriggers(const OffsetPtr<OffsetPtr<ConditionConstant> >& conditions, uint32_t count, const ValueArrayConstant* layout,
    uint8_t* flags, uint32_t flagCount);

struct TransitionTest
{
    bool m_Fires = false;
    // How far past the exit time the current time lies.
    float m_Overshoot = 0.0f;
};
TransitionTest TestTransition(const TransitionConstant& transition, float currentTime, float previousTime, const ValueArrayConstant* layout,
    const ValueArray* values);
}
