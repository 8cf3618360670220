/*
 * Gives the player's settings their defaults, carries them through serialization, repairs them and
 * hands some of them to process-wide state. A new object is filled by Reset; a load then runs
 * Transfer over the fields in one fixed order, and AwakeAfterLoad passes on the stack-trace kinds
 * and, when a device is present, the default cursor. CheckConsistency brings the colour space and
 * the stack-trace list back into range. The free functions at the end find the object through its
 * manager slot at the moment of each call, so they follow whichever settings are installed there.
 */
#include "Runtime/Player/Settings/PlayerSettings.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Player/Input/Cursor.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/GUIDSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

// Used only for entries that ResizeStackTraceTypes has to add; entries already in a list keep
// their own kind.
static const int32_t kDefaultStackTraceKind = kStackTraceLogScriptOnly;

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_StackTraceTypes(kMemDynamicArray)
    , preloadedAssets(kMemDynamicArray)
{
    // The scalar fields have no initializers in the class, so this call is what gives them a
    // value, and a new scalar field needs a line in Reset. Inside a constructor the call runs this
    // class's Reset, even if a derived class overrides it.
    Reset();
}

const TypeRecord* PlayerSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* PlayerSettings::GetStaticTypeRecord()
{
    return &TypeRecords::PlayerSettings;
}

// Missing kinds are added as the default; extra ones dropped.
static void ResizeStackTraceTypes(dynamic_array<int32_t>& kinds)
{
    // A list of { 2, 2, 2, 2 } grows to { 2, 2, 2, 2, 1, 1 }, and a list of seven loses its last
    // entry. Entries within the first six are not checked or changed.
    kinds.resize_initialized(kStackTraceLogTypeEntryCount, kDefaultStackTraceKind, true);
}

// The fields deliberately absent here are productGUID, companyName, productName, cloudProjectId,
// projectName and organizationId: they keep their values across a reset. The stack-trace list is
// only partly reset.
void PlayerSettings::Reset()
{
    GlobalGameManager::Reset();
    AndroidProfiler = false;
    defaultScreenOrientation = 4;
    targetDevice = 2;
    useOnDemandResources = false;
    accelerometerFrequency = 60;
    defaultCursor = Texture2DReference();
    cursorHotspot = Vector2f();
    m_SplashScreen.Reset();
    m_HolographicTrackingLossScreen = Texture2DReference();
    defaultScreenWidth = 1024;
    defaultScreenHeight = 768;
    defaultScreenWidthWeb = 960;
    defaultScreenHeightWeb = 600;
    m_StereoRenderingPath = 0;
    m_ActiveColorSpace = 0;
    m_MTRendering = true;
    m_MobileMTRendering = false;
    // This only corrects the length. On a new object the list is empty, so all six entries become
    // the default; on a used object the kinds already present survive the reset.
    ResizeStackTraceTypes(m_StackTraceTypes);
    iosShowActivityIndicatorOnLoading = -1;
    androidShowActivityIndicatorOnLoading = -1;
    tizenShowActivityIndicatorOnLoading = -1;
    iosAppInBackgroundBehavior = 0;
    displayResolutionDialog = 1;
    iosAllowHTTPDownload = true;
    allowedAutorotateToPortrait = true;
    allowedAutorotateToPortraitUpsideDown = true;
    allowedAutorotateToLandscapeRight = true;
    allowedAutorotateToLandscapeLeft = true;
    useOSAutorotation = true;
    use32BitDisplayBuffer = true;
    disableDepthAndStencilBuffers = false;
    defaultIsFullScreen = true;
    defaultIsNativeResolution = true;
    runInBackground = false;
    captureSingleScreen = false;
    muteOtherAudioSources = false;
    prepareIOSForRecording = false;
    deferSystemGesturesMode = 0;
    hideHomeButton = false;
    submitAnalytics = true;
    usePlayerLog = true;
    bakeCollisionMeshes = false;
    forceSingleInstance = false;
    resizableWindow = false;
    useMacAppStoreValidation = false;
    macAppStoreCategory = "public.app-category.games";
    gpuSkinning = false;
    graphicsJobs = false;
    xboxPIXTextureCapture = false;
    xboxEnableAvatar = false;
    xboxEnableKinect = false;
    xboxEnableKinectAutoTracking = false;
    xboxEnableFitness = false;
    visibleInBackground = false;
    allowFullscreenSwitch = true;
    graphicsJobMode = 0;
    // Transfer turns a mode of 0 into 1, so this default of 2 passes through loading and saving
    // unchanged.
    macFullscreenMode = 2;
    d3d9FullscreenMode = 1;
    d3d11FullscreenMode = 1;
    xboxSpeechDB = 0;
    xboxEnableHeadOrientation = false;
    xboxEnableGuest = false;
    xboxEnablePIXSampling = false;
    n3dsDisableStereoscopicView = false;
    n3dsEnableSharedListOpt = true;
    n3dsEnableVSync = false;
    ignoreAlphaClear = false;
    xboxOneResolution = 0;
    xboxOneSResolution = 0;
    xboxOneXResolution = 3;
    xboxOneMonoLoggingLevel = 0;
    xboxOneLoggingLevel = 1;
    videoMemoryForVertexBuffers = 0;
    psp2PowerMode = 0;
    psp2AcquireBGM = true;
    wiiUTVResolution = 0;
    wiiUGamePadMSAA = 1;
    wiiUSupportsNunchuk = false;
    wiiUSupportsClassicController = false;
    wiiUSupportsBalanceBoard = false;
    wiiUSupportsMotionPlus = false;
    wiiUSupportsProController = false;
    wiiUAllowScreenCapture = true;
    wiiUControllerCount = 0;
    // The member initializers of a fresh AspectRatios set all five flags to true.
    m_SupportedAspectRatios = AspectRatios();
    bundleVersion = "1.0";
    // The storage is released along with the entries, so the array's data pointer is null
    // afterwards.
    preloadedAssets.clear_dealloc();
    metroInputSource = 0;
    m_HolographicPauseOnTrackingLoss = true;
    xboxOneDisableKinectGpuReservation = false;
    xboxOneEnable7thCore = false;
    vrSettings.Reset();
    protectGraphicsMemory = false;
    useHDRDisplay = false;
    cloudEnabled = false;
    enableNewInputSystem = false;
}

void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // A stored 7 becomes 1 and a stored -3 becomes 0. The clamp also keeps a bad stored value from
    // being mistaken for kUninitializedColorSpace, which is the answer when no settings are
    // installed.
    if (m_ActiveColorSpace < kGammaColorSpace)
        m_ActiveColorSpace = kGammaColorSpace;
    else if (m_ActiveColorSpace > kLinearColorSpace)
        m_ActiveColorSpace = kLinearColorSpace;
    if (m_StackTraceTypes.size() != kStackTraceLogTypeEntryCount)
        ResizeStackTraceTypes(m_StackTraceTypes);
}

void PlayerSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // With another mode, or before a device exists, the cursor is skipped here. The hook
    // registered in RegisterPlayerSettingsClass applies it separately once the settings are in
    // their slot.
    if ((mode == 1 || mode == 2) && IsGfxDevicePresent())
        ApplyDefaultCursor();
    // Reset and CheckConsistency keep six kinds; a list read without the
    // consistency step is still never read past its end.
    const size_t count = std::min<size_t>(m_StackTraceTypes.size(), kStackTraceLogTypeEntryCount);
    // The index is the log type and the entry is its kind. The kinds go into process-wide state
    // that outlives this object. A list of four would set log types 0 to 3 and leave 4 and 5 as
    // they were.
    for (size_t i = 0; i < count; ++i)
        SetStackTraceLogType(int32_t(i), m_StackTraceTypes[i]);
}

// Only the four allowed flags are consulted, not useOSAutorotation. The field
// defaultScreenOrientation starts at 4, which is outside the accepted range and would log the
// error if passed here.
bool PlayerSettings::IsAutorotationAllowed(int32_t orientation) const
{
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range", GetInstanceID());
        return false;
    }
}

void PlayerSettings::ApplyDefaultCursor() const
{
    // The reference holds only an instance ID, so it is resolved at each call. The hotspot is
    // passed along even when the result is null.
    SetDefaultCursor(ResolveReference(defaultCursor), cursorHotspot);
}

// The stored names are the ratio strings, not the C++ member names, so renaming a member leaves
// the format alone while changing a string does not. The five flags take one byte each with no
// padding here; the caller aligns after them.
template<class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(ratio4x3, "4:3");
    transfer.Transfer(ratio5x4, "5:4");
    transfer.Transfer(ratio16x10, "16:10");
    transfer.Transfer(ratio16x9, "16:9");
    transfer.Transfer(others, "Others");
}

// The order of these calls is the layout of the record. Reading and writing run the same list, so
// moving, adding or removing a call changes the format for data already written. Each bool takes
// one byte, and Align pads to the next multiple of four after a run of them.
template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(11);
    transfer.Transfer(productGUID, "productGUID");
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // The single flag byte is padded to four, so the integer after it starts on a boundary.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(useOnDemandResources, "useOnDemandResources");
    transfer.Align();
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    // After a 32-bit integer there is nothing to pad, so no bytes are added. The call still marks
    // the field as aligned in the type tree, and the tests compare those marks.
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot", kMetaVectorValue);
    // The splash screen's Transfer is called directly instead of through transfer.Transfer, so its
    // fields lie flat among the settings' own fields with no enclosing node. Its place here also
    // fixes the order of references: after the default cursor and before the holographic texture.
    m_SplashScreen.Transfer(transfer);
    transfer.Transfer(m_HolographicTrackingLossScreen, "m_HolographicTrackingLossScreen");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_StereoRenderingPath, "m_StereoRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Align();
    // The list is stored as a count followed by its entries, so a file may hold a number other
    // than six. CheckConsistency restores the length, and AwakeAfterLoad copes with either case.
    transfer.Transfer(m_StackTraceTypes, "m_StackTraceTypes");
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(tizenShowActivityIndicatorOnLoading, "tizenShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(iosAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    // The eight flags since displayResolutionDialog fill exactly eight bytes, so no padding is
    // added. A ninth flag in this run would bring in three padding bytes.
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    transfer.Transfer(muteOtherAudioSources, "muteOtherAudioSources");
    // The stored name has spaces and differs from the member name. Reads that match fields by name
    // depend on this exact text.
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Align();
    transfer.Transfer(deferSystemGesturesMode, "deferSystemGesturesMode");
    transfer.Transfer(hideHomeButton, "hideHomeButton");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(useMacAppStoreValidation, "useMacAppStoreValidation");
    transfer.Align();
    transfer.Transfer(macAppStoreCategory, "macAppStoreCategory");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(graphicsJobs, "graphicsJobs");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Transfer(allowFullscreenSwitch, "allowFullscreenSwitch");
    transfer.Align();
    transfer.Transfer(graphicsJobMode, "graphicsJobMode");
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    // This flag and the next two are each aligned on their own, so together they take twelve
    // bytes. Sharing one Align would shrink them to four and shift everything that follows.
    transfer.Align();
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(xboxEnablePIXSampling, "xboxEnablePIXSampling");
    transfer.Align();
    transfer.Transfer(n3dsDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(n3dsEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(n3dsEnableVSync, "n3dsEnableVSync");
    transfer.Transfer(ignoreAlphaClear, "ignoreAlphaClear");
    transfer.Align();
    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.Transfer(xboxOneSResolution, "xboxOneSResolution");
    transfer.Transfer(xboxOneXResolution, "xboxOneXResolution");
    transfer.Transfer(xboxOneMonoLoggingLevel, "xboxOneMonoLoggingLevel");
    transfer.Transfer(xboxOneLoggingLevel, "xboxOneLoggingLevel");
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(psp2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(wiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(wiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(wiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(wiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(wiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(wiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(wiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(wiiUAllowScreenCapture, "wiiUAllowScreenCapture");
    // Six flags are padded from six bytes to eight.
    transfer.Align();
    transfer.Transfer(wiiUControllerCount, "wiiUControllerCount");
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    // The five ratio flags become eight bytes with the padding.
    transfer.Align();
    transfer.Transfer(bundleVersion, "bundleVersion");
    transfer.Transfer(preloadedAssets, "preloadedAssets");
    transfer.Transfer(metroInputSource, "metroInputSource");
    transfer.Transfer(m_HolographicPauseOnTrackingLoss, "m_HolographicPauseOnTrackingLoss");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Transfer(xboxOneEnable7thCore, "xboxOneEnable7thCore");
    transfer.Align();
    transfer.Transfer(vrSettings, "vrSettings");
    transfer.Align();
    transfer.Transfer(protectGraphicsMemory, "protectGraphicsMemory");
    transfer.Align();
    transfer.Transfer(useHDRDisplay, "useHDRDisplay");
    transfer.Align();
    // The position is already aligned by the call before, so this second one adds nothing.
    transfer.Align();
    transfer.Transfer(cloudProjectId, "cloudProjectId");
    transfer.Transfer(projectName, "projectName");
    transfer.Transfer(organizationId, "organizationId");
    transfer.Transfer(cloudEnabled, "cloudEnabled");
    // No Align follows the last two flags, so the record may end off a four-byte boundary.
    transfer.Transfer(enableNewInputSystem, "enableNewInputSystem");
    // Every kind, writing included, leaves a mode of 0 repaired in the
    // object (the written data keeps the 0).
    if (macFullscreenMode == 0)
        macFullscreenMode = 1;
}

// Transfer is a template whose body is visible only in this file, so the serialize entry points
// that use it have to be made here, below its definition.
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

PlayerSettings* GetPlayerSettingsPtr()
{
    // The cast is unchecked and relies on this slot holding nothing but a PlayerSettings. A null
    // slot stays null.
    return static_cast<PlayerSettings*>(GetGlobalManager(kPlayerSettingsSlot));
}

PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

// The settings are looked up at every call, so a change of the field or of the installed object
// shows at once, with no cached value to refresh.
static int32_t ActiveColorSpaceOfPlayerSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetActiveColorSpace() : kUninitializedColorSpace;
}

static void ApplyDefaultCursorOfLoadedSettings()
{
    // The hook belongs to the class, not to an object, so it may run when the slot is empty; then
    // the cursor is left alone.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

void RegisterPlayerSettingsClass()
{
    // The size is passed along with the factory so that both describe the same C++ class.
    SetClassFactory(TypeRecords::PlayerSettings, &ObjectFactoryOf<PlayerSettings>, sizeof(PlayerSettings));
    SetClassHooks(TypeRecords::PlayerSettings, nullptr, &ApplyDefaultCursorOfLoadedSettings, nullptr);
    // A function is installed instead of a value, because registration can run before any settings
    // are loaded.
    SetActiveColorSpaceProvider(&ActiveColorSpaceOfPlayerSettings);
}
