/*
 * Prints the device's draw call count for one frame, then a line for each canvas found, summed
 * from its batch entries.
 */
#include "Tests/PlayerTestBuild/DrawCallReport.h"

#include <cstdio>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/UI/Canvas.h"

namespace DrawCallReport
{
void Report(int frame)
{
    // Without a device the canvas lines are left out too.
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // A threaded device counts on its worker.
    device->PullWorkerStats();
    printf("draw calls %d %d\n", frame, device->GetFrameStats().counters.drawCalls);
    dynamic_array<Object*> canvases(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Canvas, canvases, true);
    for (Object* object : canvases)
    {
        UI::Canvas& canvas = static_cast<UI::Canvas&>(*object);
        int32_t drawCalls = 0;
        // An entry for a nested canvas adds 0: entries of 3, 5 (nested) and 2 give 5.
        for (const UI::CanvasBatchEntry& entry : canvas.GetBatchData().batches)
            drawCalls += entry.isNestedCanvas != 0 ? 0 : entry.drawCallCount;
        const GameObject* gameObject = canvas.GetGameObject();
        printf("canvas draw calls %d %s %d\n", frame, gameObject != nullptr ? gameObject->GetName() : "(none)", drawCalls);
    }
    fflush(stdout);
}
}
