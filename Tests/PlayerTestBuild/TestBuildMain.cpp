// The player's test build: the player program with test-only classes and
// reports that the whole-player tests read from its output. It prints the
// first scene's GameObjects with their parents, witnesses of the shutdown
// passes, the frames run, the objects still registered after shutdown and
// the threads left at the end of the process.
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>
#include "Classes/PlayerEntry.h"
#include "Classes/TarvoPlayerEntry.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Tests/PlayerTestBuild/PlayerTestClasses.h"

namespace
{
// A slot no step of this system fills (step 52).
constexpr int32_t kFrameCounterSlot = 55;
constexpr uint32_t kHideFlagKeptAcrossScenes = 4;

int s_Frames = 0;
int32_t s_KeptObjectID = 0;

void CountFrame()
{
    ++s_Frames;
}

// The scene's GameObjects as "name under parent", sorted, one line each.
void ReportHierarchy()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, true);
    std::vector<std::string> lines;
    for (Object* object : objects)
    {
        const GameObject& gameObject = static_cast<const GameObject&>(*object);
        const Transform* transform = gameObject.FindTransform();
        const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        const char* parentName = parent != nullptr && parent->GetGameObject() != nullptr ? parent->GetGameObject()->GetName() : "(root)";
        lines.push_back(std::string("GameObject ") + gameObject.GetName() + " under " + parentName);
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        printf("%s\n", line.c_str());
    fflush(stdout);
}

// After the global assets: the frame counter and the shutdown witnesses,
// made at run time so that their instance IDs come before every loaded
// object's.
void PrepareTestRun()
{
    GetPlayerLoopCallbacks().steps[kFrameCounterSlot] = &CountFrame;
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        ShutdownWitness::s_PlayerSettingsID = settings->GetInstanceID();
    Object* kept = Object::Produce(&ShutdownWitness::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault);
    kept->SetHideFlags(kHideFlagKeptAcrossScenes);
    s_KeptObjectID = kept->GetInstanceID();
    Object::Produce(&ShutdownManagerWitness::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault);
}

void ReportKeptObject()
{
    const InstanceIDMap* map = GetInstanceIDMap();
    printf("after the scene objects: kept object %s\n", map != nullptr && map->Find(s_KeptObjectID) != nullptr ? "alive" : "gone");
    fflush(stdout);
}

int CountThreads()
{
    int threads = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
            threads += entry->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    return threads;
}

// The player's entry with the reports after shutdown.
class ReportingPlayerEntry final : public IPlayerEntry
{
public:
    explicit ReportingPlayerEntry(IPlayerEntry& player) : m_Player(player) {}

    void InitializeProcess() override { m_Player.InitializeProcess(); }
    bool InitEngineNoGraphics(const char* dataFolder, const char* applicationFolder) override
    {
        return m_Player.InitEngineNoGraphics(dataFolder, applicationFolder);
    }
    bool InitEngineGraphics() override { return m_Player.InitEngineGraphics(); }
    AsyncOperation* LoadFirstScene(bool async) override { return m_Player.LoadFirstScene(async); }
    void SetPause(int32_t state, bool notify) override { m_Player.SetPause(state, notify); }
    int32_t GetPause() const override { return m_Player.GetPause(); }
    void SetFocus(bool focus) override { m_Player.SetFocus(focus); }
    void LowMemory() override { m_Player.LowMemory(); }
    bool Cleanup(bool force) override
    {
        printf("frames run: %d\n", s_Frames);
        const bool quit = m_Player.Cleanup(force);
        const InstanceIDMap* map = GetInstanceIDMap();
        printf("objects still registered: %zu\n", map != nullptr ? map->size() : size_t(0));
        fflush(stdout);
        return quit;
    }
    void CleanupProcess() override
    {
        m_Player.CleanupProcess();
        printf("threads left: %d\n", CountThreads());
        fflush(stdout);
    }

private:
    IPlayerEntry& m_Player;
};

void RegisterLibraryAndTestClasses()
{
    RegisterLibraryClasses();
    RegisterPlayerTestClasses();
}
}

int main(int argc, char** argv)
{
    static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryAndTestClasses };
    SetRegistrationLists(&s_Lists);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterGlobalAssetsLoaded.Register(&PrepareTestRun);
    callbacks.didLoadScene.Register(&ReportHierarchy);
    callbacks.afterSceneObjectsDestroyed.Register(&ReportKeptObject);
    static ReportingPlayerEntry s_Entry(GetTarvoPlayerEntry());
    return RunTarvoPlayer(argc, argv, s_Entry);
}
