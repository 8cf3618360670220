#pragma once
// Legacy float curves on a field of a transform or a game object other
// than the channels bound by name: the field is found by its dotted name in
// the class's generated type tree, kept in a process-wide cache (one tree
// per class, for the process's lifetime: every object of a class has its
// fields at the same offsets).
#include <cstdint>

class Object;

struct LegacyFieldBinding
{
    // The field inside the target object.
    void* target = nullptr;
    // A TypeTreeBindKind; 0 when the attribute names no bindable field.
    int32_t kind = 0;
};

// Binds attribute (field names joined by full stops) of target's class;
// false when no such field has a known place in the object or its type
// cannot be driven by a curve.
bool BindLegacyField(Object& target, const char* attribute, LegacyFieldBinding& binding);

// Writes a curve's value into a bound float field, or 1 or 0 into a bool
// field (by a magnitude above 0.001); reference fields take no float and
// are left as they are.
void SetLegacyFieldValue(const LegacyFieldBinding& binding, float value);

// Registers the cache's creation and its release (trees included) with the
// start-up and shut-down callbacks; once per process.
void RegisterLegacyFieldTypeTreeCache();
