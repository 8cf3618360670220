// The internal calls of CharacterController: the move with its collision
// flags, the velocity of the last move and the capsule's settings. A null
// or dead receiver raises NullReferenceException before any native work.
#include "Runtime/Physics/Bindings/PhysicsBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Physics/Controller/CharacterController.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    // NativeOrRaise raises instead of returning null, so the dereference is valid and the bindings
    // below need no check of their own. A new binding should fetch its controller through here
    // before it uses its other arguments.
    CharacterController& ControllerOf(ScriptObject* self) { return *Bindings::NativeOrRaise<CharacterController>(self); }

    // Vectors cross the script boundary through pointers, in and out, while floats and the flags
    // are plain return values. Scripts read this integer as CollisionFlags, so the native and the
    // script bits have to agree.
    int32_t MoveController(ScriptObject* self, Vector3f* motion) { return ControllerOf(self).Move(*motion); }
    void GetControllerVelocity(ScriptObject* self, Vector3f* out) { *out = ControllerOf(self).GetVelocity(); }
    float GetControllerRadius(ScriptObject* self) { return ControllerOf(self).m_Radius; }
    float GetControllerHeight(ScriptObject* self) { return ControllerOf(self).m_Height; }
    void GetControllerCenter(ScriptObject* self, Vector3f* out) { *out = ControllerOf(self).GetCenter(); }
    float GetControllerSlopeLimit(ScriptObject* self) { return ControllerOf(self).m_SlopeLimit; }
    float GetControllerStepOffset(ScriptObject* self) { return ControllerOf(self).m_StepOffset; }
}

void RegisterCharacterControllerInternalCalls()
{
    // The string is the key under which the script method finds its function. Calls that pass a
    // vector by pointer carry an INTERNAL_ name, those with plain values the getter's own name.
    RegisterInternalCall("TarvoEngine.CharacterController::INTERNAL_CALL_Move", &MoveController);
    RegisterInternalCall("TarvoEngine.CharacterController::INTERNAL_get_velocity", &GetControllerVelocity);
    RegisterInternalCall("TarvoEngine.CharacterController::get_radius", &GetControllerRadius);
    RegisterInternalCall("TarvoEngine.CharacterController::get_height", &GetControllerHeight);
    RegisterInternalCall("TarvoEngine.CharacterController::INTERNAL_get_center", &GetControllerCenter);
    RegisterInternalCall("TarvoEngine.CharacterController::get_slopeLimit", &GetControllerSlopeLimit);
    RegisterInternalCall("TarvoEngine.CharacterController::get_stepOffset", &GetControllerStepOffset);
}
