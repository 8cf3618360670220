#pragma once
// PlayerSettings: the project-wide settings of the player: product identity,
// the default screen and its allowed orientations, the splash screen, the
// colour space, stack-trace logging, iOS shell behaviour, assets loaded and
// kept with the settings, and VR device settings. Most fields serve other
// platforms and are only carried through loading and saving; the fields
// this platform reads are read directly by their readers.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Player/Settings/SplashScreenSettings.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum : int32_t { kPlayerSettingsSlot = 0 };

struct AspectRatios
{
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class PlayerSettings : public GlobalGameManager
{
public:
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // With mode 1 or 2 and a graphics device, applies the default cursor;
    // always installs the six stack-trace kinds.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Colour space clamped to 0-1, exactly six stack-trace kinds.
    void CheckConsistency() override;
    // Every default; product identity and cloud identifiers stay.
    void Reset() override;

    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape
    // left; any other value is an error and answers false.
    bool IsAutorotationAllowed(int32_t orientation) const;
    // 0 gamma, 1 linear.
    int32_t GetActiveColorSpace() const { return m_ActiveColorSpace; }
    // Hands defaultCursor (null when it is no texture) and the hotspot to
    // the cursor record.
    void ApplyDefaultCursor() const;

    SplashScreenSettings& GetSplashScreenSettings() { return m_SplashScreen; }
    const SplashScreenSettings& GetSplashScreenSettings() const { return m_SplashScreen; }

    // Version 11.
    DECLARE_OBJECT_SERIALIZE()

    GUID productGUID;
    bool AndroidProfiler;
    int32_t defaultScreenOrientation;
    int32_t targetDevice;
    bool useOnDemandResources;
    int32_t accelerometerFrequency;
    core::string companyName;
    core::string productName;
    Texture2DReference defaultCursor;
    Vector2f cursorHotspot;
    Texture2DReference m_HolographicTrackingLossScreen;
    int32_t defaultScreenWidth;
    int32_t defaultScreenHeight;
    int32_t defaultScreenWidthWeb;
    int32_t defaultScreenHeightWeb;
    int32_t m_StereoRenderingPath;
    int32_t m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_MobileMTRendering;
    dynamic_array<int32_t> m_StackTraceTypes;
    int32_t iosShowActivityIndicatorOnLoading;
    int32_t androidShowActivityIndicatorOnLoading;
    int32_t tizenShowActivityIndicatorOnLoading;
    int32_t iosAppInBackgroundBehavior;
    int32_t displayResolutionDialog;
    bool iosAllowHTTPDownload;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool disableDepthAndStencilBuffers;
    bool defaultIsFullScreen;
    bool defaultIsNativeResolution;
    bool runInBackground;
    bool captureSingleScreen;
    bool muteOtherAudioSources;
    // Stored as "Prepare IOS For Recording".
    bool prepareIOSForRecording;
    int32_t deferSystemGesturesMode;
    bool hideHomeButton;
    bool submitAnalytics;
    bool usePlayerLog;
    bool bakeCollisionMeshes;
    bool forceSingleInstance;
    bool resizableWindow;
    bool useMacAppStoreValidation;
    core::string macAppStoreCategory;
    bool gpuSkinning;
    bool graphicsJobs;
    bool xboxPIXTextureCapture;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableFitness;
    bool visibleInBackground;
    bool allowFullscreenSwitch;
    int32_t graphicsJobMode;
    // 0 becomes 1 after every transfer.
    int32_t macFullscreenMode;
    int32_t d3d9FullscreenMode;
    int32_t d3d11FullscreenMode;
    uint32_t xboxSpeechDB;
    bool xboxEnableHeadOrientation;
    bool xboxEnableGuest;
    bool xboxEnablePIXSampling;
    bool n3dsDisableStereoscopicView;
    bool n3dsEnableSharedListOpt;
    bool n3dsEnableVSync;
    bool ignoreAlphaClear;
    int32_t xboxOneResolution;
    int32_t xboxOneSResolution;
    int32_t xboxOneXResolution;
    int32_t xboxOneMonoLoggingLevel;
    int32_t xboxOneLoggingLevel;
    int32_t videoMemoryForVertexBuffers;
    int32_t psp2PowerMode;
    bool psp2AcquireBGM;
    int32_t wiiUTVResolution;
    int32_t wiiUGamePadMSAA;
    bool wiiUSupportsNunchuk;
    bool wiiUSupportsClassicController;
    bool wiiUSupportsBalanceBoard;
    bool wiiUSupportsMotionPlus;
    bool wiiUSupportsProController;
    bool wiiUAllowScreenCapture;
    int32_t wiiUControllerCount;
    AspectRatios m_SupportedAspectRatios;
    core::string bundleVersion;
    dynamic_array<PPtr<Object> > preloadedAssets;
    // An enumeration, stored as a 32-bit integer.
    int32_t metroInputSource;
    bool m_HolographicPauseOnTrackingLoss;
    bool xboxOneDisableKinectGpuReservation;
    bool xboxOneEnable7thCore;
    VRSettings vrSettings;
    bool protectGraphicsMemory;
    bool useHDRDisplay;
    core::string cloudProjectId;
    core::string projectName;
    core::string organizationId;
    bool cloudEnabled;
    bool enableNewInputSystem;

private:
    SplashScreenSettings m_SplashScreen;
};

// The manager of slot 0; call only once the global managers are loaded.
PlayerSettings& GetPlayerSettings();
// Null while the settings are not loaded.
PlayerSettings* GetPlayerSettingsPtr();

// Attaches the class's factory and hooks (the post-initialise applies the
// default cursor) and installs the active colour space; the player's class
// registration calls it.
void RegisterPlayerSettingsClass();
