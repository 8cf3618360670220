/*
 * Makes a clip whose sound bytes go into a resource file, then hands both the file and the clip to
 * the scene.
 */
#include "tools/DataBuilder/SceneAudioClip.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/ScriptedData.h"

AudioClip* AddSceneAudioClip(ScriptedLevel& scene, SampleObjects& objects, const GameAudioClipDescription& description, const char* resourceName)
{
    SampleDataFile resource;
    resource.name = resourceName;
    AudioClip* clip = MakeGameAudioClip(objects, description, resourceName, resource.bytes);
    if (clip == nullptr)
    {
        ErrorString(FormatString("Sample data: the clip '%s' could not be made.", description.name).c_str());
        return nullptr;
    }
    // Both lists are touched only after the clip exists, so a failure adds nothing to either.
    scene.resourceFiles.push_back(std::move(resource));
    scene.preloadedAssets.push_back(clip);
    return clip;
}
