/*
 * Makes the mixer and the title loop for a build, and gives the build shared ownership of their
 * SampleObjects so that it outlives this call.
 */
#include "tools/DataBuilder/GameBuildAudio.h"

#include <memory>
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/ScriptedData.h"

GameBuildAudio AddGameBuildAudio(ScriptedBuild& build)
{
    std::shared_ptr<SampleObjects> objects = std::make_shared<SampleObjects>();
    build.sharedOwner = objects;
    GameBuildAudio audio;
    audio.mixer = AddGameMixer(build.sharedAssets, *objects);
    audio.titleLoop = AddFrontEndTitleLoop(build.sharedAssets, build.sharedResourceFiles, *objects);
    return audio;
}
