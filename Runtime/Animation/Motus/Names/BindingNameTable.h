#pragma once
// The 103 binding names with built-in ids (vector components, ranges,
// weights, damping and timing quantities, state-machine timing, foot and
// root quantities, transform components), each id the CRC-32 of its name.
// The one entry the runtime reads is "GravityWeight" (position 43), the
// slot of a clip's gravity weight.
#include <cstdint>

namespace motus
{
const int32_t kBindingNameCount = 103;
const int32_t kGravityWeightBindingName = 43;

struct BindingName
{
    uint32_t id;
    const char* name;
};

// The kBindingNameCount entries in table order, built on first use, once
// per process: concurrent first callers wait until it is complete.
const BindingName* GetBindingNameTable();
// The id of the entry at a position (0 to 102; positions are constants of
// the callers, not checked).
uint32_t GetBindingNameID(int32_t position);
}
