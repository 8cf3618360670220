#pragma once
// The animator's built-in channels that clips address by name: root motion,
// root, the four IK goals, the 55 muscles, the finger values and the
// translation DoFs, 161 names in slot order with their CRC-32 ids. Slot
// numbers are the index space of a clip's index array. One process-wide
// table, built by the animator runtime's initialisation on the main thread
// and read-only until it is released at shutdown.
//
// Slots: 0-6 "MotionT.x" ... "MotionQ.w"; 7-13 "RootT.x" ... "RootQ.w";
// 14-41 for "LeftFoot", "RightFoot", "LeftHand", "RightHand" seven each
// (bone "T.x" ... bone "Q.w"); 42-96 the muscles; 97-116 "LeftHand." finger
// "." value, finger-major (97 + finger x 4 + value); 117-136 the same for
// "RightHand."; 137-160 bone "TDOF.x", ".y", ".z" for eight bones.
#include <cstdint>

namespace motus
{
const int32_t kBuiltinBindingCount = 161;
const int32_t kFirstMuscleSlot = 42;
const int32_t kMuscleSlotCount = 55;

// Fills the name and id tables; nothing when they are already built.
void BuildBuiltinBindingNames();
// Frees the tables; finding then gives -1 again.
void ReleaseBuiltinBindingNames();

// The slot of the first name whose id matches (ids sorted as unsigned), or
// -1 when none does or the tables are not built.
int32_t FindBuiltinBindingSlot(uint32_t id);
// The name of a slot, or null for a slot outside 0-160 or no tables.
const char* GetBuiltinBindingName(int32_t slot);

// The muscle index of a curve's attribute id: its slot - 42 for the muscle
// slots 42-96, else -1 (a clip that animates muscles is a human motion).
int32_t GetMuscleIndex(uint32_t attributeID);
}
