#pragma once
// The engine-wide record of callback arrays, one per event, in a fixed order.
// Systems that must react to another system's event register here instead of
// calling each other. Slots that nothing fires keep their place (named after
// their slot number) so the record's layout stays fixed.
#include <cstdint>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Logging/LogType.h"

// Argument types of later subsystems; only pointers and references pass here.
class AwakeAfterLoadQueue;
class GenericSlowGarbageCollector;
class MonoScriptCache;
class Camera;
class TarvoScene;
struct SceneCullingParameters;
struct CullingOutput;
struct RendererNodeList;

enum { kRendererKindCount = 10 };

struct GlobalCallbacks
{
    CallbackArray<> didLoadScene;                                                       // 0
    CallbackArray<> slot1;                                                              // 1
    CallbackArray<int32_t> beforeSceneUnload;                                           // 2: scene handle
    CallbackArray<> didUnloadScenes;                                                    // 3
    CallbackArray<> loadingThreadWake;                                                  // 4
    CallbackArray<int32_t, AwakeAfterLoadQueue&, int32_t> beforeSceneAwake;             // 5: scene handle, awake queue, load mode
    CallbackArray<int32_t, AwakeAfterLoadQueue&, int32_t> afterSceneAwake;              // 6
    CallbackArray<GenericSlowGarbageCollector&> unusedAssetScan;                        // 7
    CallbackArray<MonoScriptCache*> didBuildScriptCache;                                // 8
    CallbackArray<> afterSceneIntegrated;                                               // 9
    CallbackArray<> slot10;                                                             // 10
    CallbackArray<> afterGlobalManagersLoaded;                                          // 11
    CallbackArray<> beforeGfxDeviceCreated;                                             // 12
    CallbackArray<> afterEngineGraphicsInitialized;                                     // 13
    CallbackArray<> afterGlobalAssetsLoaded;                                            // 14
    CallbackArray<> afterGfxDeviceCreated;                                              // 15
    CallbackArray<> beforeEngineCleanup;                                                // 16
    CallbackArray<> afterSceneObjectsDestroyed;                                         // 17
    CallbackArray<> beforeScriptDomainUnload;                                           // 18: shutdown, before the script images go
    CallbackArray<> slot19;                                                             // 19
    CallbackArray<> slot20;                                                             // 20
    CallbackArray<> didLoadScriptAssemblies;                                            // 21
    CallbackArray<> slot22;                                                             // 22
    CallbackArray<> didLoadScriptImages;                                                // 23: after the script images load
    CallbackArray<> audioConfigurationChanged;                                          // 24
    CallbackArray<uint64_t, uint64_t, uint64_t> analyticsSessionStateChanged;           // 25
    CallbackArray<bool> playerPauseChanged;                                             // 26: true for paused
    CallbackArray<> slot27;                                                             // 27
    CallbackArray<> lowMemory;                                                          // 28
    CallbackArray<> beforeApplicationQuit;                                              // 29
    CallbackArray<> slot30;                                                             // 30
    CallbackArray<> slot31;                                                             // 31
    CallbackArray<> slot32;                                                             // 32
    CallbackArray<> slot33;                                                             // 33
    CallbackArray<> slot34;                                                             // 34
    CallbackArray<> beforeFirstSceneLoad;                                               // 35
    CallbackArray<Camera&> cameraWillRender;                                            // 36
    CallbackArray<Camera&> cameraBeginRender;                                           // 37
    CallbackArray<SceneCullingParameters*, CullingOutput*> cullingPass;                 // 38
    CallbackArray<SceneCullingParameters*, RendererNodeList*> rendererKindCulling[kRendererKindCount]; // 39-48
    // 49: message, stripped stack trace, log type, whether the caller is the
    // main thread. Fired on whatever thread logs.
    CallbackArray<const char*, const char*, LogType, bool> logMessage;
    CallbackArray<TarvoScene*, TarvoScene*> activeSceneChanged;                         // 50: previous, new
    CallbackArray<TarvoScene*, TarvoScene*> scenesMerged;                               // 51: source, destination
    CallbackArray<void*, void*, void*, void*, int32_t> lightCullingPass;                // 52
    CallbackArray<> lightingDataChanged;                                                // 53
    CallbackArray<int32_t, int32_t> graphicsDeviceEvent;                                // 54: renderer type, event (0 created, 1 destroyed)
};

GlobalCallbacks& GetGlobalCallbacks();
