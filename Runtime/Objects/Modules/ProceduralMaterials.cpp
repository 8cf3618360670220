#include "Runtime/Objects/Modules/ProceduralMaterials.h"

#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Thread.h"

void WaitForProceduralMaterials(IProceduralMaterials& materials)
{
    const bool mainThread = CurrentThreadIsMainThread();
    while (true)
    {
        // Nothing else runs the queued work while the main thread waits here.
        if (mainThread)
            materials.Update(false);
        if (!materials.IsProcessing())
            return;
        Thread::Sleep(0.001);
    }
}
