// "globalgamemanagers" and "globalgamemanagers.assets".
#include "tools/DataBuilder/DataBuilderParts.h"

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// The one scene of the sample game.
const char kSampleScenePath[] = "Assets/Scenes/Sample.tarvo";

void ConfigurePlayerSettings(Object& object)
{
    static_cast<PlayerSettings&>(object).GetSplashScreenSettings().m_ShowTarvoSplashScreen = false;
}

void ConfigureBuildSettings(Object& object)
{
    BuildSettings& settings = static_cast<BuildSettings&>(object);
    settings.scenes.assign(1, core::string(kSampleScenePath));
    settings.m_Version = kEngineVersionString;
    settings.usesOnMouseEvents = false;
}

// A manager slot's class and what differs from its reset state. The
// input manager resets to the default axes, the time manager to 0.02 /
// 0.33333334 / 1 / 0.03, the quality settings to the built-in levels.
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
    // Slot 5, the MonoManager with the script assemblies, joins here once
    // the script components come to the sample data.
    { 6, &TypeRecords::GraphicsSettings, nullptr },
    { 7, &TypeRecords::TimeManager, nullptr },
    { 8, &TypeRecords::DelayedCallManager, nullptr },
    { 10, &TypeRecords::BuildSettings, &ConfigureBuildSettings },
    { 11, &TypeRecords::QualitySettings, nullptr },
    // Empty: the sample game loads nothing by resource path.
    { 12, &TypeRecords::ResourceManager, nullptr },
    { 19, &TypeRecords::RuntimeInitializeOnLoadManager, nullptr },
};
}

bool WriteGlobalGameManagers(dynamic_array<uint8_t>& bytes)
{
    SampleObjects objects;
    SerializedFileWriter writer;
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
        writer.AddObject(*object, manager.slot + 1);
    }
    return WriteSampleFile(writer, bytes);
}

bool WriteGlobalGameManagersAssets(bool withPreloadData, dynamic_array<uint8_t>& bytes)
{
    SampleObjects objects;
    Object* first = withPreloadData ? objects.Make<Object>(TypeRecords::PreloadData) : objects.Make<Object>(TypeRecords::GameObject);
    if (first == nullptr)
        return false;
    if (!withPreloadData)
        first->SetName("NotPreloadData");
    SerializedFileWriter writer;
    writer.AddObject(*first, 1);
    return WriteSampleFile(writer, bytes);
}
