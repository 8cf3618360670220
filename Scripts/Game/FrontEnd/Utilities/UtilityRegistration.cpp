/*
 * Describes the front end's utility, debug, preferences and demo classes to the script registry,
 * so that they can be found by name. Each chain opens with a class, then lists its fields with one
 * of two flag sets and its methods. The headers of the components only forward-declare some field
 * types, such as SpawnPool, ParticleSystem and Graphic, so their full headers are included here.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Game/FrontEnd/Debug/BenchmarkComponents.h"
#include "Scripts/Game/FrontEnd/Debug/FrameRateDisplays.h"
#include "Platform/ScriptRuntime/Corlib/System/Stopwatch.h"
#include "Scripts/Engine/Audio/AudioClip.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"
#include "Scripts/Game/FrontEnd/Preferences/FilePrefs.h"
#include "Scripts/Game/FrontEnd/TestPanels/BindingsDemo.h"
#include "Scripts/Game/FrontEnd/TestPanels/DemoActions.h"
#include "Scripts/Game/FrontEnd/TestPanels/InputDeviceDemo.h"
#include "Scripts/Game/FrontEnd/Utilities/PoolExamples.h"
#include "Scripts/Game/FrontEnd/Utilities/TouchAndPoints.h"
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/UI/Core/Graphic.h"

namespace TarvoGame
{
    namespace
    {
        // For values set from outside, such as a period or a scene name: public and left open to
        // serialization.
        constexpr uint32_t kUtilitySetting = kFieldPublic;
        // For references and working values a component fills in while it runs. They are kept out
        // of serialization, so a saved scene cannot bring back a stale one. Private is what the
        // registry is told; the C++ members may well be public.
        constexpr uint32_t kUtilityRunTime = kFieldPrivate | kFieldNotSerialized;
    }

    // The name strings and ns must agree with those in each class's TARVO_CLASS_NAMED line. A
    // member added to a class has to be added here by hand as well, with the flag set that fits
    // its use.
    void RegisterUtilityComponents(ScriptRegistration& r, const char* ns)
    {
        // Update is not named here: the engine's own messages go through MessageMethods, while
        // methods that others call by name get a line of their own.
        r.Class<ClickToLoadScene>(ns, "ClickToLoadScene").TARVO_FIELD(ClickToLoadScene, sceneName, kUtilitySetting).MessageMethods();
        // The renderer and the graphic are run-time fields because Awake looks them up on the
        // object, guided by useUiGraphic.
        r.Class<ColorPingPong>(ns, "ColorPingPong")
            .TARVO_FIELD(ColorPingPong, colorA, kUtilitySetting)
            .TARVO_FIELD(ColorPingPong, colorB, kUtilitySetting)
            .TARVO_FIELD(ColorPingPong, period, kUtilitySetting)
            .TARVO_FIELD(ColorPingPong, useUiGraphic, kUtilitySetting)
            .TARVO_FIELD(ColorPingPong, spriteRenderer, kUtilityRunTime)
            .TARVO_FIELD(ColorPingPong, graphic, kUtilityRunTime)
            .MessageMethods();
        // This class does not derive from ColorPingPong, so the shared fields are listed again; a
        // change to one list does not reach the other. The shortest period is a constant and is
        // not listed.
        r.Class<AcceleratingColorPingPong>(ns, "AcceleratingColorPingPong")
            .TARVO_FIELD(AcceleratingColorPingPong, colorA, kUtilitySetting)
            .TARVO_FIELD(AcceleratingColorPingPong, colorB, kUtilitySetting)
            .TARVO_FIELD(AcceleratingColorPingPong, period, kUtilitySetting)
            .TARVO_FIELD(AcceleratingColorPingPong, periodChangePerFrame, kUtilitySetting)
            .TARVO_FIELD(AcceleratingColorPingPong, useUiGraphic, kUtilitySetting)
            .TARVO_FIELD(AcceleratingColorPingPong, spriteRenderer, kUtilityRunTime)
            .TARVO_FIELD(AcceleratingColorPingPong, graphic, kUtilityRunTime)
            .MessageMethods();
        // The bounds and the clip name are the inputs. Start writes speed, so a value entered for
        // it lasts only until then.
        r.Class<RandomAnimationSpeed>(ns, "RandomAnimationSpeed")
            .TARVO_FIELD(RandomAnimationSpeed, speed, kUtilitySetting)
            .TARVO_FIELD(RandomAnimationSpeed, minimumSpeed, kUtilitySetting)
            .TARVO_FIELD(RandomAnimationSpeed, maximumSpeed, kUtilitySetting)
            .TARVO_FIELD(RandomAnimationSpeed, clipName, kUtilitySetting)
            .MessageMethods();
        // Open has no caller among the component's own messages; registering it by name lets a UI
        // event reach it.
        r.Class<WebLinkOpener>(ns, "WebLinkOpener").MessageMethods().TARVO_METHOD(WebLinkOpener, Open);
        // Log takes a Vector2, so an event bound to it has to pass one.
        r.Class<Vector2Logger>(ns, "Vector2Logger").MessageMethods().TARVO_METHOD(Vector2Logger, Log);
        // Holds a single setting and no methods, so it serves purely as data.
        r.Class<FilePrefsSettings>(ns, "FilePrefsSettings").TARVO_FIELD(FilePrefsSettings, keyText, kUtilitySetting);
        // Methods only: no field is listed and MessageMethods is not called, so this class is
        // registered for calls by name and not for frame messages.
        r.Class<FilePrefs>(ns, "FilePrefs")
            .TARVO_METHOD(FilePrefs, HasKey)
            .TARVO_METHOD(FilePrefs, SetString)
            .TARVO_METHOD(FilePrefs, SetInt)
            .TARVO_METHOD(FilePrefs, SetFloat)
            .TARVO_METHOD(FilePrefs, SetBool)
            .TARVO_METHOD(FilePrefs, SetLong)
            .TARVO_METHOD(FilePrefs, DeleteKey)
            .TARVO_METHOD(FilePrefs, DeleteAll)
            .TARVO_METHOD(FilePrefs, WasLoadedEncrypted)
            .TARVO_METHOD(FilePrefs, SetEncryptOnSave)
            .TARVO_METHOD(FilePrefs, Save)
            .TARVO_METHOD(FilePrefs, Escape)
            .TARVO_METHOD(FilePrefs, Unescape)
            .TARVO_METHOD(FilePrefs, Serialize)
            .TARVO_METHOD(FilePrefs, Deserialize)
            .TARVO_METHOD(FilePrefs, ParseValue)
            .TARVO_METHOD(FilePrefs, Encrypt)
            .TARVO_METHOD(FilePrefs, Decrypt);
        // No field is listed, so a scene has nothing to set on it.
        r.Class<InputDeviceDemo>(ns, "InputDeviceDemo").MessageMethods();
        // Every action is a run-time field, so none is restored from a scene;
        // CreateWithDefaultBindings is the one method registered for building the set.
        r.Class<DemoActions>(ns, "DemoActions")
            .TARVO_FIELD(DemoActions, fire, kUtilityRunTime)
            .TARVO_FIELD(DemoActions, jump, kUtilityRunTime)
            .TARVO_FIELD(DemoActions, left, kUtilityRunTime)
            .TARVO_FIELD(DemoActions, right, kUtilityRunTime)
            .TARVO_FIELD(DemoActions, up, kUtilityRunTime)
            .TARVO_FIELD(DemoActions, down, kUtilityRunTime)
            .TARVO_FIELD(DemoActions, move, kUtilityRunTime)
            .TARVO_METHOD(DemoActions, CreateWithDefaultBindings);
        // All three fields are run-time state, savedBindings too, so serialization does not carry
        // the bindings; loading and saving have methods of their own.
        r.Class<BindingsDemo>(ns, "BindingsDemo")
            .TARVO_FIELD(BindingsDemo, renderer, kUtilityRunTime)
            .TARVO_FIELD(BindingsDemo, actions, kUtilityRunTime)
            .TARVO_FIELD(BindingsDemo, savedBindings, kUtilityRunTime)
            .MessageMethods()
            .TARVO_METHOD(BindingsDemo, LoadBindings)
            .TARVO_METHOD(BindingsDemo, SaveBindings);
        // Only the update interval can be set. The running sum, the frame count, the time left and
        // the text belong to the measurement under way.
        r.Class<FrameRateLabel>(ns, "FrameRateLabel")
            .TARVO_FIELD(FrameRateLabel, updateInterval, kUtilitySetting)
            .TARVO_FIELD(FrameRateLabel, accumulated, kUtilityRunTime)
            .TARVO_FIELD(FrameRateLabel, frames, kUtilityRunTime)
            .TARVO_FIELD(FrameRateLabel, timeLeft, kUtilityRunTime)
            .TARVO_FIELD(FrameRateLabel, text, kUtilityRunTime)
            .MessageMethods();
        // The window's place, its behaviour and the number format are settings; the counts, the
        // tint, the text and the style are made while running. ReadOut and DrawWindow are listed
        // by name next to the engine messages.
        r.Class<HUDFPS2>(ns, "HUDFPS2")
            .TARVO_FIELD(HUDFPS2, windowRect, kUtilitySetting)
            .TARVO_FIELD(HUDFPS2, updateColor, kUtilitySetting)
            .TARVO_FIELD(HUDFPS2, allowDrag, kUtilitySetting)
            .TARVO_FIELD(HUDFPS2, frequency, kUtilitySetting)
            .TARVO_FIELD(HUDFPS2, decimals, kUtilitySetting)
            .TARVO_FIELD(HUDFPS2, accumulated, kUtilityRunTime)
            .TARVO_FIELD(HUDFPS2, frames, kUtilityRunTime)
            .TARVO_FIELD(HUDFPS2, tint, kUtilityRunTime)
            .TARVO_FIELD(HUDFPS2, rateText, kUtilityRunTime)
            .TARVO_FIELD(HUDFPS2, labelStyle, kUtilityRunTime)
            .MessageMethods()
            .TARVO_METHOD(HUDFPS2, ReadOut)
            .TARVO_METHOD(HUDFPS2, DrawWindow);
        // Settings come first, from openSummaryOnTap to targetFrameRate; from samples on, the
        // fields hold buffers, audio, drawing objects and styles that exist only during a run. A
        // new field of that second kind needs the run-time flags, or it would be serialized with
        // the component.
        r.Class<StatsOverlay>(ns, "StatsOverlay")
            .TARVO_FIELD(StatsOverlay, openSummaryOnTap, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, showFpsCounter, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, audioFeedback, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, audioVolume, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, pixelSize, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, anchor, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, sampleCount, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, seriesColorA, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, seriesColorB, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, seriesColorC, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, useTargetFrameRate, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, targetFrameRate, kUtilitySetting)
            .TARVO_FIELD(StatsOverlay, samples, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, gcMarks, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, stopwatch, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, toneClip, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, toneSource, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, lineMaterial, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, textCanvas, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, legendTexture, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, skinLabelStyle, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, savedLabelStyle, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, savedButtonStyle, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, headingStyle, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, statStyle, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, pieLabelStyle, kUtilityRunTime)
            .TARVO_FIELD(StatsOverlay, invisibleButtonStyle, kUtilityRunTime)
            .MessageMethods()
            .TARVO_METHOD(StatsOverlay, OpenSummary)
            .TARVO_METHOD(StatsOverlay, ResetStats);
        r.Class<FrameTimeLabel>(ns, "FrameTimeLabel").MessageMethods();
        // The cube count is the one input; OpenSummaryAfter is registered by name beside the
        // engine messages.
        r.Class<CubeGridBenchmark>(ns, "CubeGridBenchmark")
            .TARVO_FIELD(CubeGridBenchmark, cubeCount, kUtilitySetting)
            .MessageMethods()
            .TARVO_METHOD(CubeGridBenchmark, OpenSummaryAfter);
        // It has no fields: the message name and the ray's layers are fixed in its Update.
        r.Class<TouchMessageSender>(ns, "TouchMessageSender").MessageMethods();
        // The base lists the fields and Focus for both kinds of point, so the two classes below
        // repeat neither. Focus needs its name here because the touch message is sent by name. The
        // base has no Start of its own, hence no MessageMethods.
        r.Class<CameraPoint>(ns, "CameraPoint")
            .TARVO_FIELD(CameraPoint, hideMarker, kUtilitySetting)
            .TARVO_FIELD(CameraPoint, marker, kUtilityRunTime)
            .TARVO_METHOD(CameraPoint, Focus);
        // Start goes through MessageMethods, and OnMouseDown gets its own line so that a press of
        // the collider finds it.
        r.Class<CameraPointOnClick>(ns, "CameraPointOnClick").MessageMethods().TARVO_METHOD(CameraPointOnClick, OnMouseDown);
        r.Class<CameraPointOnStart>(ns, "CameraPointOnStart").MessageMethods();
        r.Class<PoolCreatedLogger>(ns, "PoolCreatedLogger").MessageMethods();
        // Both methods are messages from a pool and not from the engine's frame loop, so they are
        // named one by one and MessageMethods is left out.
        r.Class<SpawnMessageLogger>(ns, "SpawnMessageLogger").TARVO_METHOD(SpawnMessageLogger, OnSpawned).TARVO_METHOD(SpawnMessageLogger, OnDespawned);
        // The spawn interval, pool name and prefab are inputs; from pool on, the fields are the
        // cycle's working state. The 3 s check and the 2 s life are constants in the class, so
        // they are not listed and a scene cannot change them. Start returns an enumerator and
        // still goes through MessageMethods.
        r.Class<ParticlePoolTest>(ns, "ParticlePoolTest")
            .TARVO_FIELD(ParticlePoolTest, spawnInterval, kUtilitySetting)
            .TARVO_FIELD(ParticlePoolTest, poolName, kUtilitySetting)
            .TARVO_FIELD(ParticlePoolTest, particlePrefab, kUtilitySetting)
            .TARVO_FIELD(ParticlePoolTest, pool, kUtilityRunTime)
            .TARVO_FIELD(ParticlePoolTest, position, kUtilityRunTime)
            .TARVO_FIELD(ParticlePoolTest, rotation, kUtilityRunTime)
            .TARVO_FIELD(ParticlePoolTest, current, kUtilityRunTime)
            .MessageMethods();
    }
}
