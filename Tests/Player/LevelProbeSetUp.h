#pragma once
// Sets the level probe on the named object to log every frame from 1 to
// frames, with the positions of the named objects; false when the object
// has no probe.
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "tools/DataBuilder/GameLevelContents.h"

inline bool ProbeEveryFrame(const ScriptedLevelContents& contents, const char* probeObject, int32_t frames, std::initializer_list<const char*> objects)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::LevelProbe> probe = BehaviourOf<PlayerTests::LevelProbe>(contents, probeObject, "PlayerTests.LevelProbe");
    if (probe == nullptr)
        return false;
    probe->frames = Array<int32_t>::New(frames);
    for (int32_t i = 0; i < frames; ++i)
        (*probe->frames)[i] = i + 1;
    probe->objects = New<List<Ref<String>>>();
    for (const char* name : objects)
        probe->objects->Add(String::NewFromUTF8(name));
    return true;
}

// The probe of the class on the named object, set to log the named
// objects at the frames; null when the object has none.
template <typename Probe>
Ref<Probe> ProbeNamesAt(const ScriptedLevelContents& contents, const char* probeObject, const char* className, const std::vector<int32_t>& frames,
    std::initializer_list<const char*> objects)
{
    Ref<Probe> probe = BehaviourOf<Probe>(contents, probeObject, className);
    if (probe == nullptr)
        return probe;
    probe->frames = Array<int32_t>::New(int64_t(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i)
        (*probe->frames)[int64_t(i)] = frames[i];
    probe->objects = New<List<Ref<String>>>();
    for (const char* name : objects)
        probe->objects->Add(String::NewFromUTF8(name));
    return probe;
}

// The screen probe on the named object, set as above.
inline Ref<PlayerTests::ScreenProbe> ProbeScreenAt(const ScriptedLevelContents& contents, const char* probeObject, const std::vector<int32_t>& frames,
    std::initializer_list<const char*> objects)
{
    return ProbeNamesAt<PlayerTests::ScreenProbe>(contents, probeObject, "PlayerTests.ScreenProbe", frames, objects);
}
