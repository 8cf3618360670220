// Linked as an object file into the textures library's test executables: the
// registration unit's part for that library.
#include "Runtime/Graphics/GraphicsRegistration.h"

void RegisterModuleClassesForTests()
{
    RegisterGraphicsClasses();
}
