// Player settings with their splash-screen and VR records: defaults,
// repair, awakening, the serialized record and reference walks.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Player/Input/Cursor.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Binds the shared helper to slot 0 and the PlayerSettings record, so code that looks up the
    // installed settings finds this object. Its * and -> operators reach the settings themselves.
    class ScopedPlayerSettings : public ScopedGlobalManager<PlayerSettings>
    {
    public:
        ScopedPlayerSettings() : ScopedGlobalManager(kPlayerSettingsSlot, &TypeRecords::PlayerSettings) {}
    };

    // Flags, integers and floats are all widened to double so that one table can hold them. A
    // double represents each 32-bit integer exactly, so nothing is lost for those fields.
    struct DefaultRow
    {
        // Only printed when the row fails, to tell which field was wrong.
        const char* field;
        double actual;
        double expected;
    };

    // Serves both a newly constructed object and one that was changed and then reset. Scalars go
    // through one table; the stack-trace kinds and the two default strings are compared after it.
    void ExpectDefaults(const PlayerSettings& s)
    {
        const SplashScreenSettings& splash = s.GetSplashScreenSettings();
        // References are checked by their instance ID, where 0 is an empty reference, and
        // containers by their size. A new field with a default needs a row here, or a missing line
        // in Reset goes unnoticed.
        const DefaultRow rows[] = {
            { "AndroidProfiler", double(s.AndroidProfiler), 0 },
            { "defaultScreenOrientation", double(s.defaultScreenOrientation), 4 },
            { "targetDevice", double(s.targetDevice), 2 },
            { "useOnDemandResources", double(s.useOnDemandResources), 0 },
            { "accelerometerFrequency", double(s.accelerometerFrequency), 60 },
            { "cursorHotspot.x", double(s.cursorHotspot.x), 0 },
            { "cursorHotspot.y", double(s.cursorHotspot.y), 0 },
            { "defaultScreenWidth", double(s.defaultScreenWidth), 1024 },
            { "defaultScreenHeight", double(s.defaultScreenHeight), 768 },
            { "defaultScreenWidthWeb", double(s.defaultScreenWidthWeb), 960 },
            { "defaultScreenHeightWeb", double(s.defaultScreenHeightWeb), 600 },
            { "m_StereoRenderingPath", double(s.m_StereoRenderingPath), 0 },
            { "m_ActiveColorSpace", double(s.m_ActiveColorSpace), 0 },
            { "m_MTRendering", double(s.m_MTRendering), 1 },
            { "m_MobileMTRendering", double(s.m_MobileMTRendering), 0 },
            { "iosShowActivityIndicatorOnLoading", double(s.iosShowActivityIndicatorOnLoading), -1 },
            { "androidShowActivityIndicatorOnLoading", double(s.androidShowActivityIndicatorOnLoading), -1 },
            { "tizenShowActivityIndicatorOnLoading", double(s.tizenShowActivityIndicatorOnLoading), -1 },
            { "iosAppInBackgroundBehavior", double(s.iosAppInBackgroundBehavior), 0 },
            { "displayResolutionDialog", double(s.displayResolutionDialog), 1 },
            { "iosAllowHTTPDownload", double(s.iosAllowHTTPDownload), 1 },
            { "allowedAutorotateToPortrait", double(s.allowedAutorotateToPortrait), 1 },
            { "allowedAutorotateToPortraitUpsideDown", double(s.allowedAutorotateToPortraitUpsideDown), 1 },
            { "allowedAutorotateToLandscapeRight", double(s.allowedAutorotateToLandscapeRight), 1 },
            { "allowedAutorotateToLandscapeLeft", double(s.allowedAutorotateToLandscapeLeft), 1 },
            { "useOSAutorotation", double(s.useOSAutorotation), 1 },
            { "use32BitDisplayBuffer", double(s.use32BitDisplayBuffer), 1 },
            { "disableDepthAndStencilBuffers", double(s.disableDepthAndStencilBuffers), 0 },
            { "defaultIsFullScreen", double(s.defaultIsFullScreen), 1 },
            { "defaultIsNativeResolution", double(s.defaultIsNativeResolution), 1 },
            { "runInBackground", double(s.runInBackground), 0 },
            { "captureSingleScreen", double(s.captureSingleScreen), 0 },
            { "muteOtherAudioSources", double(s.muteOtherAudioSources), 0 },
            { "prepareIOSForRecording", double(s.prepareIOSForRecording), 0 },
            { "deferSystemGesturesMode", double(s.deferSystemGesturesMode), 0 },
            { "hideHomeButton", double(s.hideHomeButton), 0 },
            { "submitAnalytics", double(s.submitAnalytics), 1 },
            { "usePlayerLog", double(s.usePlayerLog), 1 },
            { "bakeCollisionMeshes", double(s.bakeCollisionMeshes), 0 },
            { "forceSingleInstance", double(s.forceSingleInstance), 0 },
            { "resizableWindow", double(s.resizableWindow), 0 },
            { "useMacAppStoreValidation", double(s.useMacAppStoreValidation), 0 },
            { "gpuSkinning", double(s.gpuSkinning), 0 },
            { "graphicsJobs", double(s.graphicsJobs), 0 },
            { "xboxPIXTextureCapture", double(s.xboxPIXTextureCapture), 0 },
            { "xboxEnableAvatar", double(s.xboxEnableAvatar), 0 },
            { "xboxEnableKinect", double(s.xboxEnableKinect), 0 },
            { "xboxEnableKinectAutoTracking", double(s.xboxEnableKinectAutoTracking), 0 },
            { "xboxEnableFitness", double(s.xboxEnableFitness), 0 },
            { "visibleInBackground", double(s.visibleInBackground), 0 },
            { "allowFullscreenSwitch", double(s.allowFullscreenSwitch), 1 },
            { "graphicsJobMode", double(s.graphicsJobMode), 0 },
            { "macFullscreenMode", double(s.macFullscreenMode), 2 },
            { "d3d9FullscreenMode", double(s.d3d9FullscreenMode), 1 },
            { "d3d11FullscreenMode", double(s.d3d11FullscreenMode), 1 },
            { "xboxSpeechDB", double(s.xboxSpeechDB), 0 },
            { "xboxEnableHeadOrientation", double(s.xboxEnableHeadOrientation), 0 },
            { "xboxEnableGuest", double(s.xboxEnableGuest), 0 },
            { "xboxEnablePIXSampling", double(s.xboxEnablePIXSampling), 0 },
            { "n3dsDisableStereoscopicView", double(s.n3dsDisableStereoscopicView), 0 },
            { "n3dsEnableSharedListOpt", double(s.n3dsEnableSharedListOpt), 1 },
            { "n3dsEnableVSync", double(s.n3dsEnableVSync), 0 },
            { "ignoreAlphaClear", double(s.ignoreAlphaClear), 0 },
            { "xboxOneResolution", double(s.xboxOneResolution), 0 },
            { "xboxOneSResolution", double(s.xboxOneSResolution), 0 },
            { "xboxOneXResolution", double(s.xboxOneXResolution), 3 },
            { "xboxOneMonoLoggingLevel", double(s.xboxOneMonoLoggingLevel), 0 },
            { "xboxOneLoggingLevel", double(s.xboxOneLoggingLevel), 1 },
            { "videoMemoryForVertexBuffers", double(s.videoMemoryForVertexBuffers), 0 },
            { "psp2PowerMode", double(s.psp2PowerMode), 0 },
            { "psp2AcquireBGM", double(s.psp2AcquireBGM), 1 },
            { "wiiUTVResolution", double(s.wiiUTVResolution), 0 },
            { "wiiUGamePadMSAA", double(s.wiiUGamePadMSAA), 1 },
            { "wiiUSupportsNunchuk", double(s.wiiUSupportsNunchuk), 0 },
            { "wiiUSupportsClassicController", double(s.wiiUSupportsClassicController), 0 },
            { "wiiUSupportsBalanceBoard", double(s.wiiUSupportsBalanceBoard), 0 },
            { "wiiUSupportsMotionPlus", double(s.wiiUSupportsMotionPlus), 0 },
            { "wiiUSupportsProController", double(s.wiiUSupportsProController), 0 },
            { "wiiUAllowScreenCapture", double(s.wiiUAllowScreenCapture), 1 },
            { "wiiUControllerCount", double(s.wiiUControllerCount), 0 },
            { "m_SupportedAspectRatios.ratio4x3", double(s.m_SupportedAspectRatios.ratio4x3), 1 },
            { "m_SupportedAspectRatios.ratio5x4", double(s.m_SupportedAspectRatios.ratio5x4), 1 },
            { "m_SupportedAspectRatios.ratio16x10", double(s.m_SupportedAspectRatios.ratio16x10), 1 },
            { "m_SupportedAspectRatios.ratio16x9", double(s.m_SupportedAspectRatios.ratio16x9), 1 },
            { "m_SupportedAspectRatios.others", double(s.m_SupportedAspectRatios.others), 1 },
            { "metroInputSource", double(s.metroInputSource), 0 },
            { "m_HolographicPauseOnTrackingLoss", double(s.m_HolographicPauseOnTrackingLoss), 1 },
            { "xboxOneDisableKinectGpuReservation", double(s.xboxOneDisableKinectGpuReservation), 0 },
            { "xboxOneEnable7thCore", double(s.xboxOneEnable7thCore), 0 },
            { "protectGraphicsMemory", double(s.protectGraphicsMemory), 0 },
            { "useHDRDisplay", double(s.useHDRDisplay), 0 },
            { "cloudEnabled", double(s.cloudEnabled), 0 },
            { "enableNewInputSystem", double(s.enableNewInputSystem), 0 },
            { "vrSettings.cardboard.depthFormat", double(s.vrSettings.cardboard.depthFormat), 0 },
            { "vrSettings.cardboard.enableTransitionView", double(s.vrSettings.cardboard.enableTransitionView), 0 },
            { "vrSettings.daydream.depthFormat", double(s.vrSettings.daydream.depthFormat), 0 },
            { "vrSettings.daydream.useSustainedPerformanceMode", double(s.vrSettings.daydream.useSustainedPerformanceMode), 0 },
            { "vrSettings.hololens.depthFormat", double(s.vrSettings.hololens.depthFormat), 1 },
            { "splash.m_ShowTarvoSplashScreen", double(splash.m_ShowTarvoSplashScreen), 1 },
            { "splash.m_ShowTarvoSplashLogo", double(splash.m_ShowTarvoSplashLogo), 1 },
            { "splash.m_SplashScreenOverlayOpacity", double(splash.m_SplashScreenOverlayOpacity), 1 },
            { "splash.m_SplashScreenAnimation", double(splash.m_SplashScreenAnimation), 1 },
            { "splash.m_SplashScreenLogoStyle", double(splash.m_SplashScreenLogoStyle), 1 },
            { "splash.m_SplashScreenDrawMode", double(splash.m_SplashScreenDrawMode), 0 },
            { "splash.m_SplashScreenBackgroundAnimationZoom", double(splash.m_SplashScreenBackgroundAnimationZoom), 1 },
            { "splash.m_SplashScreenLogoAnimationZoom", double(splash.m_SplashScreenLogoAnimationZoom), 1 },
            { "splash.m_SplashScreenBackgroundLandscapeAspect", double(splash.m_SplashScreenBackgroundLandscapeAspect), 1 },
            { "splash.m_SplashScreenBackgroundPortraitAspect", double(splash.m_SplashScreenBackgroundPortraitAspect), 1 },
            { "splash.m_SplashScreenBackgroundColor.r", double(splash.m_SplashScreenBackgroundColor.r), 0.133333 },
            { "splash.m_SplashScreenBackgroundColor.g", double(splash.m_SplashScreenBackgroundColor.g), 0.172549 },
            { "splash.m_SplashScreenBackgroundColor.b", double(splash.m_SplashScreenBackgroundColor.b), 0.211765 },
            { "splash.m_SplashScreenBackgroundColor.a", double(splash.m_SplashScreenBackgroundColor.a), 1 },
            { "splash.m_SplashScreenBackgroundLandscapeUvs.x", double(splash.m_SplashScreenBackgroundLandscapeUvs.x), 0 },
            { "splash.m_SplashScreenBackgroundLandscapeUvs.y", double(splash.m_SplashScreenBackgroundLandscapeUvs.y), 0 },
            { "splash.m_SplashScreenBackgroundLandscapeUvs.width", double(splash.m_SplashScreenBackgroundLandscapeUvs.width), 1 },
            { "splash.m_SplashScreenBackgroundLandscapeUvs.height", double(splash.m_SplashScreenBackgroundLandscapeUvs.height), 1 },
            { "splash.m_SplashScreenBackgroundPortraitUvs.x", double(splash.m_SplashScreenBackgroundPortraitUvs.x), 0 },
            { "splash.m_SplashScreenBackgroundPortraitUvs.y", double(splash.m_SplashScreenBackgroundPortraitUvs.y), 0 },
            { "splash.m_SplashScreenBackgroundPortraitUvs.width", double(splash.m_SplashScreenBackgroundPortraitUvs.width), 1 },
            { "splash.m_SplashScreenBackgroundPortraitUvs.height", double(splash.m_SplashScreenBackgroundPortraitUvs.height), 1 },
            { "defaultCursor.GetInstanceID()", double(s.defaultCursor.GetInstanceID()), 0 },
            { "m_HolographicTrackingLossScreen.GetInstanceID()", double(s.m_HolographicTrackingLossScreen.GetInstanceID()), 0 },
            { "splash.m_SplashScreenBackgroundLandscape.GetInstanceID()", double(splash.m_SplashScreenBackgroundLandscape.GetInstanceID()), 0 },
            { "splash.m_SplashScreenBackgroundPortrait.GetInstanceID()", double(splash.m_SplashScreenBackgroundPortrait.GetInstanceID()), 0 },
            { "splash.m_VirtualRealitySplashScreen.GetInstanceID()", double(splash.m_VirtualRealitySplashScreen.GetInstanceID()), 0 },
            { "splash.m_SplashScreenLogos.size()", double(splash.m_SplashScreenLogos.size()), 0 },
            { "preloadedAssets.size()", double(s.preloadedAssets.size()), 0 },
            { "m_StackTraceTypes.size()", double(s.m_StackTraceTypes.size()), 6 },
        };
        // The tolerance is for fractions such as the background colour, which are written here
        // with six decimals. Flags and integers differ by at least 1 when wrong, so for them the
        // comparison is still strict.
        for (const DefaultRow& row : rows)
            EXPECT_NEAR(row.expected, row.actual, 1e-6) << row.field;
        // The table has already checked that there are six entries; this loop checks that each is
        // the default kind.
        for (int32_t kind : s.m_StackTraceTypes)
            EXPECT_EQ(1, kind);
        EXPECT_STREQ("1.0", s.bundleVersion.c_str());
        EXPECT_STREQ("public.app-category.games", s.macAppStoreCategory.c_str());
    }

    TEST(PlayerSettings, AResetObjectHoldsEveryDefaultAndKeepsTheProductIdentity)
    {
        ScopedPlayerSettings settings;
        ExpectDefaults(*settings);
        EXPECT_EQ(GUID(), settings->productGUID);
        EXPECT_TRUE(settings->companyName.empty());

        // From here the object is moved away from its defaults in three ways: fields that Reset
        // must keep, fields it must restore, and containers it must empty.
        settings->productGUID.data[0] = 5;
        settings->companyName = "Company";
        settings->cloudProjectId = "cloud";
        settings->defaultScreenWidth = 1;
        settings->vrSettings.hololens.depthFormat = 7;
        settings->GetSplashScreenSettings().m_SplashScreenLogos.push_back(SplashScreenLogo());
        // The 3 is just an instance ID that makes the array non-empty; nothing in this test
        // resolves it.
        settings->preloadedAssets.push_back(PPtr<Object>(3));
        settings->bundleVersion = "2.0";
        // Together with the next line this makes the list { 2, 1, 1, 1, 1 }. Reset then has one
        // entry to keep and one to add, giving { 2, 1, 1, 1, 1, 1 }.
        settings->m_StackTraceTypes[0] = 2;
        settings->m_StackTraceTypes.pop_back();
        settings->Reset();
        // Kinds already present keep their value; the added one is 1.
        EXPECT_EQ(2, settings->m_StackTraceTypes[0]);
        // The surviving 2 is put back by hand, because ExpectDefaults wants all six kinds to be 1.
        settings->m_StackTraceTypes[0] = 1;
        ExpectDefaults(*settings);
        EXPECT_EQ(5u, settings->productGUID.data[0]);
        EXPECT_STREQ("Company", settings->companyName.c_str());
        EXPECT_STREQ("cloud", settings->cloudProjectId.c_str());
        // Both arrays had one entry before the reset. A null data pointer shows that their storage
        // was released, which a size of 0 alone would not.
        EXPECT_EQ(nullptr, settings->preloadedAssets.data());
        EXPECT_EQ(nullptr, settings->GetSplashScreenSettings().m_SplashScreenLogos.data());
    }

    TEST(PlayerSettings, ConsistencyClampsTheColourSpaceAndKeepsSixStackTraceKinds)
    {
        ScopedPlayerSettings settings;
        // One value above the range, one below it, and the two valid ones, which must pass
        // unchanged.
        const struct
        {
            int32_t stored;
            int32_t repaired;
        } spaces[] = { { 7, 1 }, { -3, 0 }, { 1, 1 }, { 0, 0 } };
        for (const auto& row : spaces)
        {
            settings->m_ActiveColorSpace = row.stored;
            settings->CheckConsistency();
            EXPECT_EQ(row.repaired, settings->GetActiveColorSpace()) << row.stored;
        }
        // The entries are left unset by this call, so the loop below writes all four before
        // anything reads them.
        settings->m_StackTraceTypes.resize_uninitialized(4);
        for (int32_t i = 0; i < 4; ++i)
            settings->m_StackTraceTypes[i] = 2;
        settings->CheckConsistency();
        EXPECT_EQ((std::vector<int32_t>{ 2, 2, 2, 2, 1, 1 }), std::vector<int32_t>(settings->m_StackTraceTypes.begin(), settings->m_StackTraceTypes.end()));
        // A seventh entry tests the other direction: the surplus must be cut instead of kept.
        settings->m_StackTraceTypes.push_back(0);
        settings->CheckConsistency();
        EXPECT_EQ(6u, settings->m_StackTraceTypes.size());
    }

    TEST(PlayerSettings, AutorotationIsAnsweredForTheFourOrientationsOnly)
    {
        ScopedPlayerSettings settings;
        // Turning off orientations 1 and 3 makes the answers alternate, so a mix-up between
        // neighbouring cases of the switch would show.
        settings->allowedAutorotateToPortraitUpsideDown = false;
        settings->allowedAutorotateToLandscapeLeft = false;
        const bool expected[] = { true, false, true, false };
        for (int32_t orientation = 0; orientation < 4; ++orientation)
            EXPECT_EQ(expected[orientation], settings->IsAutorotationAllowed(orientation)) << orientation;
        // All four flags are true again after the reset, so a false answer below can only come
        // from the range check.
        settings->Reset();
        for (int32_t orientation : { 4, -1 })
        {
            // A new capture for each value makes both 4 and -1 produce an error of their own.
            LogCapture log;
            EXPECT_FALSE(settings->IsAutorotationAllowed(orientation));
            log.ExpectMessage("orientation out of range", kLogTypeError);
        }
    }

    TEST(PlayerSettings, TheActiveColourSpaceIsTheLoadedSettingsOrMinusOne)
    {
        // Whatever was installed in the slot is taken out for the first check and put back at the
        // end, because the slot is shared by the whole process.
        Object* previous = GetGlobalManager(kPlayerSettingsSlot);
        SetManager(kPlayerSettingsSlot, nullptr);
        EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace());
        {
            // The inner scope limits how long these settings are installed, so they are gone
            // before the earlier manager returns to the slot.
            ScopedPlayerSettings settings;
            EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
            // The field is written directly, with no notification, and the next query must already
            // see it. That holds because the provider reads the installed settings at each call.
            settings->m_ActiveColorSpace = kLinearColorSpace;
            EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
        }
        SetManager(kPlayerSettingsSlot, previous);
    }

    // A texture stand-in: an object of the Texture2D class.
    class TestTexture : public NamedObject
    {
    public:
        TestTexture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
        // Reporting the Texture2D record is what lets a texture reference accept this object; it
        // carries no image data.
        const TypeRecord* GetTypeRecord() const override { return &TypeRecords::Texture2D; }
    };

    // Registers itself as the device for exactly as long as it lives, which lets a test switch the
    // presence of a device on and off by scope. The overrides are empty because these tests need
    // only its presence.
    class TestGfxDevice : public IGfxDevice
    {
    public:
        TestGfxDevice() { SetIGfxDevice(this); }
        ~TestGfxDevice() override { SetIGfxDevice(nullptr); }
        void InvalidateState() override {}
        void BeginNativePluginCall() override {}
        void EndNativePluginCall() override {}
    };

    // Provides installed settings whose cursor, hotspot and stack-trace kinds all differ from the
    // defaults, so that a test can tell whether awakening passed them on.
    class PlayerSettingsAwake : public ::testing::Test
    {
    protected:
        PlayerSettingsAwake()
        {
            // This is a reference into the class record, so assigning to it changes which C++
            // class is created for Texture2D.
            ObjectFactory& factory = TypeRecords::Texture2D.factory;
            const ObjectFactory saved = factory;
            factory = &ObjectFactoryOf<TestTexture>;
            m_Texture = Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
            // The factory is restored straight after the one object is made, so other code that
            // creates a Texture2D gets the usual class.
            factory = saved;
            // The settings refer to the texture by instance ID only, so the fixture keeps the
            // pointer itself and destroys the object later.
            m_Settings->defaultCursor.SetInstanceID(m_Texture->GetInstanceID());
            m_Settings->cursorHotspot = Vector2f(2.0f, 3.0f);
            // Kinds 0 and 2 alternate and neither equals the default 1, so an entry that was not
            // installed, or was installed at a neighbouring index, is noticed.
            const int32_t kinds[] = { 0, 2, 0, 2, 0, 2 };
            for (size_t i = 0; i < 6; ++i)
                m_Settings->m_StackTraceTypes[i] = kinds[i];
        }
        ~PlayerSettingsAwake() override
        {
            DestroySingleObject(m_Texture);
            // The kinds are process-wide, so they are set back to the default for the tests that
            // run afterwards.
            SetAllStackTraceLogTypes(kStackTraceLogScriptOnly);
        }

        // Whether the record names the texture with the settings' hotspot.
        bool CursorIsTheTexture() const
        {
            const CursorRecord* cursor = GetCursorRecord();
            // Applying the default cursor has to reach both the default and the current cursor and
            // raise the changed flag. The hotspots are compared as well, because the texture ID
            // alone would still match after an earlier application.
            return cursor != nullptr && cursor->defaultCursor.textureInstanceID == m_Texture->GetInstanceID()
                && cursor->currentCursor.textureInstanceID == m_Texture->GetInstanceID() && cursor->changed
                && cursor->defaultCursor.hotspot == m_Settings->cursorHotspot
                && cursor->currentCursor.hotspot == m_Settings->cursorHotspot;
        }

        ScopedPlayerSettings m_Settings;
        Object* m_Texture;
    };

    // Each row is one combination of awake mode and device. The kinds are expected in all rows,
    // the cursor only for modes 1 and 2 with a device.
    TEST_F(PlayerSettingsAwake, StackTraceKindsAreInstalledAlwaysAndTheCursorOnlyWithADevice)
    {
        // The first two rows have no device, the next two have a device but a mode that skips the
        // cursor, and only the last two meet both conditions.
        const struct
        {
            int32_t mode;
            bool device;
            bool cursor;
        } rows[] = { { 0, false, false }, { 1, false, false }, { 0, true, false }, { 3, true, false }, { 1, true, true }, { 2, true, true } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.mode << (row.device ? " with a device" : " without a device"));
            // A hotspot no earlier row used: an applied cursor shows it.
            m_Settings->cursorHotspot = Vector2f(float(row.mode), row.device ? 10.0f : 20.0f);
            // Back to kind 1 before each row; otherwise the kinds installed by the previous row
            // would satisfy the check.
            SetAllStackTraceLogTypes(kStackTraceLogScriptOnly);
            {
                // A null pointer stands for no device. The device is gone again at the end of this
                // block, so the checks below look at what awakening left behind.
                std::unique_ptr<TestGfxDevice> device(row.device ? new TestGfxDevice : nullptr);
                m_Settings->AwakeAfterLoad(AwakeFromLoadMode(row.mode));
            }
            // In a row that must skip the cursor, the record still has an older hotspot, so the
            // comparison answers false even if the texture is the same.
            EXPECT_EQ(row.cursor, CursorIsTheTexture());
            // Repeats the fixture's pattern: log types 0, 2 and 4 have kind 0, and 1, 3 and 5 have
            // kind 2.
            for (int32_t logType = 0; logType < 6; ++logType)
                EXPECT_EQ(logType % 2 == 0 ? 0 : 2, GetStackTraceLogType(logType)) << logType;
        }
    }

    TEST_F(PlayerSettingsAwake, ACursorThatIsNoTextureLeavesTheCursorAlone)
    {
        // The texture is first applied with a hotspot of its own, which gives the record a known
        // state for the second half to leave alone.
        m_Settings->cursorHotspot = Vector2f(-1.0f, -1.0f);
        m_Settings->ApplyDefaultCursor();
        EXPECT_TRUE(CursorIsTheTexture());
        ScopedPlayerSettings other;
        // The reference is given the ID of the settings object itself. That object exists but is
        // no texture, so it resolves to null, unlike an ID that names nothing.
        other->defaultCursor.SetInstanceID(other->GetInstanceID());
        other->ApplyDefaultCursor();
        // The other settings have a hotspot of (0, 0), so overwriting even just the hotspot would
        // make this fail.
        EXPECT_TRUE(CursorIsTheTexture());
    }

    // Fields away from their defaults, in every part of the record.
    void Fill(PlayerSettings& s)
    {
        // One byte in the middle of the identifier is enough to tell it from the zero default.
        s.productGUID.data[3] = 9;
        s.companyName = "Company";
        s.defaultCursor.SetInstanceID(0);
        s.cursorHotspot = Vector2f(4.0f, 5.0f);
        SplashScreenSettings& splash = s.GetSplashScreenSettings();
        splash.m_ShowTarvoSplashLogo = false;
        splash.m_SplashScreenDrawMode = 1;
        splash.m_SplashScreenBackgroundPortraitUvs = Rectf(0.5f, 0.0f, 0.5f, 1.0f);
        // Two logos with different durations make the array longer than one element, so the reader
        // has to step correctly from the first to the second.
        splash.m_SplashScreenLogos.push_back(SplashScreenLogo{ SpriteReference(), 0.5f });
        splash.m_SplashScreenLogos.push_back(SplashScreenLogo{ SpriteReference(), 3.0f });
        s.defaultScreenWidthWeb = 800;
        s.m_ActiveColorSpace = 1;
        // The last entry is changed, so the whole list has to be read for this value to arrive.
        s.m_StackTraceTypes[5] = 0;
        s.allowedAutorotateToLandscapeLeft = false;
        s.prepareIOSForRecording = true;
        s.macAppStoreCategory = "other";
        // Larger than any signed 32-bit integer can hold, so it survives only if the field is
        // carried as unsigned.
        s.xboxSpeechDB = 0xFFFFFFF0u;
        s.wiiUAllowScreenCapture = false;
        // Only one of the five flags is cleared; its neighbours stay true, which exposes a read
        // that is off by a byte.
        s.m_SupportedAspectRatios.ratio16x10 = false;
        s.bundleVersion = "3.1.4";
        s.metroInputSource = 2;
        // The two records of type name "Google" differ in their second field.
        s.vrSettings.cardboard.depthFormat = 5;
        s.vrSettings.cardboard.enableTransitionView = true;
        s.vrSettings.daydream.depthFormat = 6;
        s.vrSettings.daydream.useSustainedPerformanceMode = true;
        s.vrSettings.hololens.depthFormat = 2;
        s.useHDRDisplay = true;
        s.organizationId = "organization";
        // This is the last field of the record. It arrives correctly only if all the padding and
        // all the variable-length parts before it were passed over by the right amount.
        s.enableNewInputSystem = true;
    }

    // The counterpart of Fill: a value added there needs a check here, or it proves nothing.
    void ExpectFilled(const PlayerSettings& s)
    {
        EXPECT_EQ(9u, s.productGUID.data[3]);
        EXPECT_STREQ("Company", s.companyName.c_str());
        EXPECT_EQ(Vector2f(4.0f, 5.0f), s.cursorHotspot);
        const SplashScreenSettings& splash = s.GetSplashScreenSettings();
        EXPECT_FALSE(splash.m_ShowTarvoSplashLogo);
        EXPECT_EQ(1, splash.m_SplashScreenDrawMode);
        EXPECT_EQ(Rectf(0.5f, 0.0f, 0.5f, 1.0f), splash.GetBackgroundPortraitUvs());
        // This has to be an ASSERT because the next line indexes the second logo, which would be
        // out of bounds in a shorter array.
        ASSERT_EQ(2u, splash.m_SplashScreenLogos.size());
        EXPECT_EQ(3.0f, splash.m_SplashScreenLogos[1].duration);
        EXPECT_EQ(800, s.defaultScreenWidthWeb);
        EXPECT_EQ(1, s.m_ActiveColorSpace);
        EXPECT_EQ(0, s.m_StackTraceTypes[5]);
        EXPECT_FALSE(s.allowedAutorotateToLandscapeLeft);
        EXPECT_TRUE(s.prepareIOSForRecording);
        EXPECT_STREQ("other", s.macAppStoreCategory.c_str());
        EXPECT_EQ(0xFFFFFFF0u, s.xboxSpeechDB);
        EXPECT_FALSE(s.wiiUAllowScreenCapture);
        EXPECT_FALSE(s.m_SupportedAspectRatios.ratio16x10);
        // Fill leaves this flag alone, so it must still be true beside the cleared one.
        EXPECT_TRUE(s.m_SupportedAspectRatios.others);
        EXPECT_STREQ("3.1.4", s.bundleVersion.c_str());
        EXPECT_EQ(2, s.metroInputSource);
        EXPECT_EQ(5, s.vrSettings.cardboard.depthFormat);
        EXPECT_TRUE(s.vrSettings.cardboard.enableTransitionView);
        EXPECT_EQ(6, s.vrSettings.daydream.depthFormat);
        EXPECT_TRUE(s.vrSettings.daydream.useSustainedPerformanceMode);
        EXPECT_EQ(2, s.vrSettings.hololens.depthFormat);
        EXPECT_TRUE(s.useHDRDisplay);
        EXPECT_STREQ("organization", s.organizationId.c_str());
        EXPECT_TRUE(s.enableNewInputSystem);
    }

    // Gives each read a new object holding the defaults. Values left over from an earlier read
    // therefore cannot hide a field that the current one failed to fill.
    void WithFreshPlayerSettings(const std::function<void(PlayerSettings&)>& body)
    {
        ScopedPlayerSettings fresh;
        body(*fresh);
    }

    TEST(PlayerSettingsRecord, EveryKindReadsTheWholeRecord)
    {
        ScopedPlayerSettings source;
        Fill(*source);
        // The helper gets the filled source, a way to obtain an empty target and the check to run
        // on it, so each kind of reading is judged by the same expectations.
        ExpectEveryKindReads<PlayerSettings>(*source, WithFreshPlayerSettings, ExpectFilled);
    }

    // Pins the format in two ways: the fields marked as aligned, in order, and the byte count of a
    // default record. An Align that is moved, added or dropped shows up in the first even when the
    // size stays the same.
    TEST(PlayerSettingsRecord, TheTreeAlignsAfterExactlyTheListedFieldsAndTheDefaultsWriteTheImpliedSize)
    {
        ScopedPlayerSettings settings;
        TypeTree tree;
        GenerateTypeTree(*settings, tree, 0);
        EXPECT_EQ(11, tree.Root().GetNode().m_Version);
        // In node order; string internals left out.
        const std::vector<std::string> expected = { "AndroidProfiler", "useOnDemandResources", "accelerometerFrequency",
            "m_ShowTarvoSplashLogo", "m_SplashScreenDrawMode", "duration", "m_MobileMTRendering",
            "disableDepthAndStencilBuffers", "Prepare IOS For Recording", "useMacAppStoreValidation",
            "allowFullscreenSwitch", "d3d11FullscreenMode", "xboxEnableHeadOrientation", "xboxEnableGuest",
            "xboxEnablePIXSampling", "ignoreAlphaClear", "psp2AcquireBGM", "wiiUAllowScreenCapture",
            "m_SupportedAspectRatios", "xboxOneEnable7thCore", "vrSettings", "none", "cardboard", "depthFormat",
            "daydream", "useSustainedPerformanceMode", "hololens", "protectGraphicsMemory", "useHDRDisplay" };
        std::vector<std::string> aligned;
        for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
        {
            const TypeTreeIterator node(&tree, i);
            // Nodes of type Array are left out because they carry the mark as part of how
            // containers are described, not because of an Align in the settings.
            if ((node.GetNode().m_MetaFlag & kMetaAlignBytes) != 0 && std::string(node.Type()) != "Array")
                aligned.push_back(node.Name());
            const std::string name = node.Name();
            if (name == "cursorHotspot")
            {
                EXPECT_NE(0u, node.GetNode().m_MetaFlag & kMetaVectorValue);
            }
            if (name == "cardboard" || name == "daydream")
            {
                // Both records are described under one type name, so a reader can tell them apart
                // only by field name and by their contents.
                EXPECT_STREQ("Google", node.Type());
            }
        }
        EXPECT_EQ(expected, aligned);

        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*settings, written, 0);
        // The record ends with two flags that are not padded, so the size is 504 + 2 and not a
        // multiple of four. The count holds for the defaults only: longer strings, logos or
        // preloaded assets would make it grow.
        EXPECT_EQ(506u, written.size());
    }

    TEST(PlayerSettingsRecord, OldFieldNamesReadIntoTheirNewFields)
    {
        TypeTree tree;
        // Each entry gives depth, type, name and byte size, with -1 for the root, which has no
        // fixed size. This describes a small record that has just two fields, both under their old
        // names.
        BuildTestTypeTree(tree, { { 0, "PlayerSettings", "Base", -1 }, { 1, "int", "defaultWebScreenWidth", 4 },
            { 1, "int", "singlePassStereoRendering", 4 } });
        // Two little-endian integers: the bytes 0x20, 0x03 make 0x0320, which is 800, and the
        // second is 1.
        const Bytes bytes = { 0x20, 0x03, 0, 0, 1, 0, 0, 0 };
        ScopedPlayerSettings settings;
        SafeReadWith(tree, bytes, [&](SafeReader& reader) { settings->SerializeSafeRead(reader); });
        EXPECT_EQ(800, settings->defaultScreenWidthWeb);
        EXPECT_EQ(1, settings->m_StereoRenderingPath);
        // The old web width must not end up in the similarly named screen width. Fields that the
        // stored record lacks keep their defaults.
        EXPECT_EQ(1024, settings->defaultScreenWidth);
    }

    // Reads a single field out of a full settings record. It uses the same type name, so the
    // stored tree matches by name, and it has no repair step, so it shows the number exactly as
    // written.
    struct StoredMacMode
    {
        // Starts at -1 so that a field that was not found cannot pass for a stored 0.
        int32_t macFullscreenMode = -1;
        static const char* GetTypeString() { return "PlayerSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.Transfer(macFullscreenMode, "macFullscreenMode"); }
    };

    TEST(PlayerSettingsRecord, AMacFullscreenModeOfZeroIsWrittenAsZeroAndBecomesOne)
    {
        ScopedPlayerSettings settings;
        settings->macFullscreenMode = 0;
        dynamic_array<uint8_t> written;
        // Writing stores the 0 first and only then repairs the object, which is why the buffer and
        // the object differ afterwards.
        WriteObjectToBuffer(*settings, written, 0);
        EXPECT_EQ(1, settings->macFullscreenMode);
        TypeTree tree;
        // Describing the object gives the layout needed to find the field by name in the bytes.
        // The mode is already 1 by now, but the layout does not depend on its value.
        GenerateTypeTree(*settings, tree, 0);
        StoredMacMode stored;
        SafeReadObject(tree, ToBytes(written), stored, "PlayerSettings");
        EXPECT_EQ(0, stored.macFullscreenMode);

        // The same bytes, read by the real class: the stored 0 arrives and is repaired at the end
        // of the transfer.
        ScopedPlayerSettings read;
        ReadObjectFromBuffer(*read, written, 0);
        EXPECT_EQ(1, read->macFullscreenMode);
        // Set back to 0 to show that a walk over the references, which neither reads nor writes
        // the mode, still runs the repair.
        settings->macFullscreenMode = 0;
        PPtrRemapper remapper(0, false);
        settings->SerializeRemapPPtrs(remapper);
        EXPECT_EQ(1, settings->macFullscreenMode);
    }

    // Notes the instance IDs in the order the walk meets them. Handing back the same ID leaves the
    // references as they were.
    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        int32_t MapInstanceID(int32_t instanceID, uint32_t) override
        {
            visited.push_back(instanceID);
            return instanceID;
        }
        std::vector<int32_t> visited;
    };

    TEST(PlayerSettingsRecord, TheReferenceWalkVisitsCursorSplashHolographicThenPreloadedAssets)
    {
        ScopedPlayerSettings settings;
        SplashScreenSettings& splash = settings->GetSplashScreenSettings();
        // The IDs are numbered in the order the walk should meet them, so a correct walk records 1
        // to 9. They name no real objects; the test follows only the numbers.
        settings->defaultCursor.SetInstanceID(1);
        splash.m_SplashScreenLogos.push_back(SplashScreenLogo{ SpriteReference(2), 1.0f });
        splash.m_SplashScreenLogos.push_back(SplashScreenLogo{ SpriteReference(3), 1.0f });
        // The logos come before the backgrounds in the record, which is why these references
        // continue at 4 after the two logos above.
        splash.m_SplashScreenBackgroundLandscape.SetInstanceID(4);
        splash.m_SplashScreenBackgroundPortrait.SetInstanceID(5);
        splash.m_VirtualRealitySplashScreen.SetInstanceID(6);
        settings->m_HolographicTrackingLossScreen.SetInstanceID(7);
        settings->preloadedAssets.push_back(PPtr<Object>(8));
        settings->preloadedAssets.push_back(PPtr<Object>(9));
        RecordingFunctor functor;
        PPtrRemapper remapper(0, false);
        // The functor has to be attached before the walk starts, since it is what sees the
        // references.
        remapper.SetGenerateIDFunctor(&functor);
        settings->SerializeRemapPPtrs(remapper);
        EXPECT_EQ((std::vector<int32_t>{ 1, 2, 3, 4, 5, 6, 7, 8, 9 }), functor.visited);
    }

    TEST(SplashScreenSettings, TheOverlayOpacityIsNeverNegative)
    {
        SplashScreenSettings splash;
        // Each row is a stored opacity and the expected answer: a negative value becomes 0, and
        // values from 0.3 to 1 come back unchanged.
        const float rows[][2] = { { -0.5f, 0.0f }, { 0.3f, 0.3f }, { 1.0f, 1.0f } };
        for (const auto& row : rows)
        {
            splash.m_SplashScreenOverlayOpacity = row[0];
            EXPECT_EQ(row[1], splash.GetOverlayOpacity());
        }
    }
}
