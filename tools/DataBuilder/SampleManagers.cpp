// "globalgamemanagers" and "globalgamemanagers.assets".
#include "tools/DataBuilder/DataBuilderParts.h"

#include <algorithm>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// The one scene of the sample game.
const char kSampleScenePath[] = "Assets/Scenes/Sample.tarvo";

void ConfigurePlayerSettings(Object& object)
{
    static_cast<PlayerSettings&>(object).GetSplashScreenSettings().m_ShowTarvoSplashScreen = false;
}

void ShowSplashScreen(Object& object)
{
    SplashScreenSettings& splash = static_cast<PlayerSettings&>(object).GetSplashScreenSettings();
    splash.m_ShowTarvoSplashScreen = true;
    const float* colour = kSampleSplashBackground;
    splash.m_SplashScreenBackgroundColor = ColorRGBAf(colour[0], colour[1], colour[2], colour[3]);
}

void ConfigureBuildSettings(Object& object)
{
    BuildSettings& settings = static_cast<BuildSettings&>(object);
    settings.scenes.assign(1, core::string(kSampleScenePath));
    settings.m_Version = kEngineVersionString;
    settings.usesOnMouseEvents = false;
    // The sample's shaders are written for OpenGL ES 3.
    settings.m_GraphicsAPIs.clear();
    settings.m_GraphicsAPIs.push_back(int32_t(kGfxRendererOpenGLES3x));
}

// The player runs on a mobile device: its platform's default level.
void ConfigureQualitySettings(Object& object)
{
    static_cast<QualitySettings&>(object).SetCurrentIndex(kDefaultMobileQualityLevel);
}

// A manager slot's class and what differs from its reset state. The
// input manager resets to the default axes, the time manager to 0.02 /
// 0.33333334 / 1 / 0.03, the physics settings to their defaults, the
// quality settings to the built-in levels (the current one set), the 2D physics settings to
// gravity (0, -9.81) and every layer colliding.
struct SampleManager
{
    int32_t slot;
    const TypeRecord* type;
    void (*configure)(Object& object);
};

const SampleManager kSampleManagers[] = {
    { 0, &TypeRecords::PlayerSettings, &ConfigurePlayerSettings },
    { 1, &TypeRecords::InputManager, nullptr },
    { 2, &TypeRecords::TagManager, nullptr },
    // Reset: volume 1, stereo, the kit's rate and buffer, 512 virtual and 32
    // real voices, audio on.
    { 3, &TypeRecords::AudioManager, nullptr },
    // Filled from the resources, when there are any.
    { kScriptMapperSlot, &TypeRecords::ScriptMapper, nullptr },
    // Slot 5, the scripting manager, only in scripted data.
    { 6, &TypeRecords::GraphicsSettings, nullptr },
    { 7, &TypeRecords::TimeManager, nullptr },
    { 8, &TypeRecords::DelayedCallManager, nullptr },
    { 9, &TypeRecords::PhysicsManager, nullptr },
    { 10, &TypeRecords::BuildSettings, &ConfigureBuildSettings },
    { 11, &TypeRecords::QualitySettings, &ConfigureQualitySettings },
    // Debug level 0, send rate 15, no prefabs: no peer starts.
    { 13, &TypeRecords::NetworkManager, nullptr },
    // No master server until a script registers or queries.
    { 14, &TypeRecords::MasterServerInterface, nullptr },
    // Filled from the resources, when there are any.
    { kResourceManagerSlot, &TypeRecords::ResourceManager, nullptr },
    { 16, &TypeRecords::Physics2DSettings, nullptr },
    { 19, &TypeRecords::RuntimeInitializeOnLoadManager, nullptr },
    // The cloud services' frame step runs over no service until a client
    // makes one.
    { 20, &TypeRecords::CloudWebServicesManager, nullptr },
    { 21, &TypeRecords::TarvoAnalyticsManager, nullptr },
    // Every service off, test mode off (the game's data turns analytics on).
    { 22, &TypeRecords::TarvoConnectSettings, nullptr },
    { 24, &TypeRecords::PerformanceReportingManager, nullptr },
};
}

const char kGlobalAssetsFileName[] = "globalgamemanagers.assets";
const float kSampleSplashBackground[4] = { 1.0f, 0.5f, 0.0f, 1.0f };

void AddScriptsAsForeignObjects(SerializedFileWriter& writer, const SampleScripts& scripts)
{
    SerializedFileWriterExternal globalAssets;
    globalAssets.pathName = kGlobalAssetsFileName;
    for (size_t i = 0; i < scripts.scripts.size(); ++i)
        writer.AddForeignObject(scripts.scripts[i]->GetInstanceID(), globalAssets, ScriptLocalID(i));
    for (size_t i = 0; i < scripts.sharedAssets.size(); ++i)
        writer.AddForeignObject(scripts.sharedAssets[i]->GetInstanceID(), globalAssets, ScriptLocalID(scripts.scripts.size() + i));
}

int64_t ScriptLocalID(size_t index)
{
    return int64_t(index) + 2;
}

namespace
{
// In the global assets, after any number of scripts.
const int64_t kPreloadedVariantsLocalID = 1 << 20;

bool CanMakePreloadedVariants(const SampleBuiltinReferences& builtins)
{
    return builtins.spriteShader != nullptr && TypeRecords::ShaderVariantCollection.factory != nullptr;
}

// The graphics settings warm up the sprite shader's pass, which every level
// draws with, before the first frame: the collection of the global assets.
bool ReferencePreloadedVariants(SampleObjects& objects, SerializedFileWriter& writer, const SampleBuiltinReferences& builtins,
    ShaderVariantCollectionReference& reference)
{
    if (!CanMakePreloadedVariants(builtins))
        return true;
    Object* collection = objects.Make<Object>(TypeRecords::ShaderVariantCollection);
    if (collection == nullptr)
        return false;
    SerializedFileWriterExternal globalAssets;
    globalAssets.pathName = kGlobalAssetsFileName;
    writer.AddForeignObject(collection->GetInstanceID(), globalAssets, kPreloadedVariantsLocalID);
    reference.SetInstanceID(collection->GetInstanceID());
    return true;
}

// Its one shader with its one variant: no keywords, the pass of every
// light mode (the sprite pass names none).
bool AddPreloadedVariants(SampleObjects& objects, SerializedFileWriter& writer, PreloadData* preload)
{
    SampleBuiltinReferences builtins;
    if (!MakeSampleBuiltinReferences(objects, builtins))
        return false;
    if (!CanMakePreloadedVariants(builtins))
        return true;
    AddBuiltinReferencesAsForeignObjects(writer, builtins);
    ShaderVariantCollection* collection = objects.Make<ShaderVariantCollection>(TypeRecords::ShaderVariantCollection);
    if (collection == nullptr)
        return false;
    collection->SetName("Preloaded Variants");
    collection->m_Shaders.emplace_back();
    collection->m_Shaders.back().shader.SetInstanceID(builtins.spriteShader->GetInstanceID());
    collection->m_Shaders.back().variants.push_back(ShaderVariantCollection::VariantInfo{ core::string(), 0 });
    writer.AddObject(*collection, kPreloadedVariantsLocalID);
    if (preload != nullptr)
        preload->m_Assets.push_back(PPtr<Object>(collection->GetInstanceID()));
    return true;
}
}

namespace
{
// The scripting manager over every registered image but the base library,
// knowing the scripts. Made while a scripting manager of this process may
// hold slot 5, which gets it back.
bool AddScriptingManager(SampleObjects& objects, SerializedFileWriter& writer, const SampleScripts& scripts)
{
    Object* previous = GetGlobalManager(kScriptManagerSlot);
    MonoManager* manager = objects.Make<MonoManager>(TypeRecords::MonoManager);
    SetManager(kScriptManagerSlot, previous);
    if (manager == nullptr)
        return false;
    for (const ScriptImage* image : ScriptImages::GetAll())
        if (image != ScriptImages::GetCorlib())
            manager->m_AssemblyNames.push_back(core::string(image->GetFileName()));
    for (MonoScript* script : scripts.scripts)
        manager->m_Scripts.push_back(MonoScriptReference(script->GetInstanceID()));
    std::sort(manager->m_Scripts.begin(), manager->m_Scripts.end(),
        [](const MonoScriptReference& a, const MonoScriptReference& b) { return a.GetInstanceID() < b.GetInstanceID(); });
    AddScriptsAsForeignObjects(writer, scripts);
    writer.AddObject(*manager, kScriptManagerSlot + 1);
    return true;
}
}

bool WriteGlobalGameManagers(dynamic_array<uint8_t>& bytes, const SampleScripts* scripts, const SampleResources* resources, bool splashScreen,
    const std::function<void(Object& manager)>& configure)
{
    SampleObjects objects;
    SerializedFileWriter writer;
    if (scripts != nullptr && !AddScriptingManager(objects, writer, *scripts))
        return false;
    if (resources != nullptr)
        AddResourcesAsForeignObjects(writer, *resources);
    SampleBuiltinReferences builtins;
    if (!MakeSampleBuiltinReferences(objects, builtins))
        return false;
    AddBuiltinReferencesAsForeignObjects(writer, builtins);
    ShaderVariantCollectionReference preloadedVariants;
    if (!ReferencePreloadedVariants(objects, writer, builtins, preloadedVariants))
        return false;
    for (const SampleManager& manager : kSampleManagers)
    {
        // A class this program did not register is left out.
        if (manager.type->factory == nullptr)
            continue;
        Object* object = objects.Make<Object>(*manager.type);
        if (object == nullptr)
            return false;
        if (manager.configure != nullptr)
            manager.configure(*object);
        if (manager.type == &TypeRecords::PlayerSettings && splashScreen)
            ShowSplashScreen(*object);
        if (manager.slot == kResourceManagerSlot && resources != nullptr)
            AddSampleResourcePaths(static_cast<ResourceManager&>(*object), *resources);
        if (manager.slot == kScriptMapperSlot && resources != nullptr)
            AddSampleBuiltinShaders(static_cast<ScriptMapper&>(*object), *resources);
        AddSampleBuiltinResourceReferences(*object, builtins);
        if (manager.slot == kGraphicsSettingsSlot && preloadedVariants.GetInstanceID() != 0)
            static_cast<GraphicsSettings&>(*object).m_PreloadedShaders.push_back(preloadedVariants);
        if (configure)
            configure(*object);
        writer.AddObject(*object, manager.slot + 1);
    }
    return WriteSampleFile(writer, bytes);
}

bool WriteGlobalGameManagersAssets(bool withPreloadData, dynamic_array<uint8_t>& bytes, const SampleScripts* scripts)
{
    SampleObjects objects;
    Object* first = withPreloadData ? objects.Make<Object>(TypeRecords::PreloadData) : objects.Make<Object>(TypeRecords::GameObject);
    if (first == nullptr)
        return false;
    if (!withPreloadData)
        first->SetName("NotPreloadData");
    SerializedFileWriter writer;
    writer.AddObject(*first, 1);
    // The scripts load with the global assets, before the first scene.
    for (size_t i = 0; scripts != nullptr && i < scripts->scripts.size(); ++i)
    {
        MonoScript& script = *scripts->scripts[i];
        if (withPreloadData)
            static_cast<PreloadData*>(first)->m_Assets.push_back(PPtr<Object>(script.GetInstanceID()));
        writer.AddObject(script, ScriptLocalID(i));
    }
    for (size_t i = 0; scripts != nullptr && i < scripts->sharedAssets.size(); ++i)
    {
        Object& asset = *scripts->sharedAssets[i];
        if (withPreloadData)
            static_cast<PreloadData*>(first)->m_Assets.push_back(PPtr<Object>(asset.GetInstanceID()));
        writer.AddObject(asset, ScriptLocalID(scripts->scripts.size() + i));
    }
    if (!AddPreloadedVariants(objects, writer, withPreloadData ? static_cast<PreloadData*>(first) : nullptr))
        return false;
    return WriteSampleFile(writer, bytes);
}
