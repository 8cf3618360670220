#include "Runtime/Animation/Motus/AnimatorRuntime.h"

#include "Runtime/Animation/Motus/Names/BindingNameTable.h"
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"

namespace motus
{
void InitializeAnimatorRuntime()
{
    BuildBuiltinBindingNames();
    // Built now so that no animator job waits for it.
    GetBindingNameTable();
}

void CleanupAnimatorRuntime()
{
    ReleaseBuiltinBindingNames();
}
}
