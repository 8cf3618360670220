/*
 * Runs a fixed sequence of steps once per call and keeps no state of its own: the callbacks come
 * first, then the resets and the script collection, and the managers and quality settings follow.
 */
#include "Runtime/Player/Scenes/PlayerSceneLoaded.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"

namespace
{
const int32_t kPhysicsManagerSlot = 9;
// Temporary render textures unused for this many frames are released.
const int32_t kReleaseEveryRenderBuffer = 0;
}

void PlayerSceneLoaded()
{
    GetGlobalCallbacks().afterSceneIntegrated.Invoke();
    // Looked up once and used for two steps, one before the script collection and one after it;
    // both are skipped when there is no render loop.
    IRenderLoop* renderLoop = GetRenderLoop();
    if (renderLoop != nullptr)
        renderLoop->GarbageCollectRenderBuffers(kReleaseEveryRenderBuffer);
    GfxInvalidateState();
    ClearLogMessageOnceSet();
    ScriptRuntime::FullGarbageCollect();
    if (renderLoop != nullptr)
        renderLoop->UpdateAllRenderers();
    // The slot may be empty, in which case the sequence simply goes on.
    if (Object* physics = GetGlobalManager(kPhysicsManagerSlot))
        physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
    if (DelayedCallManager* delayedCalls = GetDelayedCallManager())
        delayedCalls->Update(kDelayedCallAfterSceneLoad);
    if (IQualityUploadSettings* quality = GetQualityUploadSettings())
        quality->ApplySettings(-1, false);
}
