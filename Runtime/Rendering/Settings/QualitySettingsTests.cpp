// Quality settings: built-in levels, every kind and the stored tree, the
// consistency clamps, the preference at load, applying a level, the sync
// count and older stored versions.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/LODGroupManager.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
    class ScopedQualitySettings : public ScopedGlobalManager<QualitySettings>
    {
    public:
        // The slot has to be the one the free functions look in; GetCurrentShadowDistance takes no
        // object and finds this one through it.
        ScopedQualitySettings() : ScopedGlobalManager(kQualitySettingsSlot, &TypeRecords::QualitySettings) {}
    };

    // Gives the body a newly constructed manager, so a value found after reading came from the
    // data and not from an earlier read. The manager dies when the body returns, so no reference
    // to it may be kept.
    void WithFreshQualitySettings(const std::function<void(QualitySettings&)>& body)
    {
        ScopedQualitySettings fresh;
        body(*fresh);
    }

    // One stored integer preference; any other key answers the default.
    class OnePreference : public IPlayerPreferences
    {
    public:
        // The body runs after the member initializers, so m_Previous already holds the earlier
        // preferences when this object replaces them.
        explicit OnePreference(int32_t value) : m_Value(value) { SetPlayerPreferences(this); }
        ~OnePreference() override { SetPlayerPreferences(m_Previous); }
        int32_t GetInt(const char* key, int32_t def) override
        {
            // Building a std::string compares the characters; comparing the two pointers would
            // depend on where the literals are stored.
            return std::string(key) == "TarvoGraphicsQuality" ? m_Value : def;
        }

    private:
        int32_t m_Value;
        // Read before the constructor body installs this object. Were it read afterwards, the
        // destructor would put back a pointer to the dying object itself.
        IPlayerPreferences* m_Previous = GetPlayerPreferences();
    };

    // No preference stored.
    class NoPreferences : public IPlayerPreferences
    {
    public:
        // Installing an object that answers with the default makes the result independent of
        // whatever preferences were in place before the test.
        NoPreferences() { SetPlayerPreferences(this); }
        ~NoPreferences() override { SetPlayerPreferences(m_Previous); }
        int32_t GetInt(const char*, int32_t def) override { return def; }

    private:
        IPlayerPreferences* m_Previous = GetPlayerPreferences();
    };

    // Records what a level pushes to textures and LOD groups.
    class RecordingModules : public ITextureModule, public ILODGroupManager
    {
    public:
        // One object serves both interfaces, so a single declaration captures everything
        // ApplyCurrentLevel pushes.
        RecordingModules()
        {
            SetTextureModule(this);
            SetLODGroupManager(this);
        }
        // Clears both modules instead of putting back earlier ones, so two recorders must not
        // overlap: the inner one's end would also disconnect the outer one.
        ~RecordingModules() override
        {
            SetTextureModule(nullptr);
            SetLODGroupManager(nullptr);
        }
        void SetMasterTextureLimit(int32_t limit, bool reload) override
        {
            textureLimit = limit;
            reloadTextures = reload;
        }
        void SetAnisotropicFilteringMode(int32_t mode, bool force) override
        {
            anisotropicMode = mode;
            forced = force;
        }
        void SetLODBias(float bias) override { lodBias = bias; }
        void SetMaximumLODLevel(int32_t level) override { maximumLODLevel = level; }

        // The starting values differ from what the tests expect to be pushed, so a call that never
        // arrives shows up as a failure: the limit starts at -1, reloading at false where true is
        // expected, and forcing at true where false is expected.
        int32_t textureLimit = -1;
        bool reloadTextures = false;
        int32_t anisotropicMode = -1;
        bool forced = true;
        float lodBias = -1.0f;
        int32_t maximumLODLevel = -1;
    };

    // Counts requests of the current resolution while installed.
    class CountingScreen : public ScreenManager
    {
    public:
        // The initializer list saves the current screen manager before the body installs this one,
        // which lets the destructor restore it.
        CountingScreen() : m_Previous(GetScreenManagerPtr()) { SetScreenManager(this); }
        ~CountingScreen() override { SetScreenManager(m_Previous); }
        int32_t GetWidth() const override { return 640; }
        int32_t GetHeight() const override { return 480; }
        // Counts the request without carrying it out, so the tests can tell a skipped request from
        // a repeated one.
        void RequestCurrentResolution() override { ++refreshes; }
        int refreshes = 0;

    private:
        ScreenManager* m_Previous;
    };

    TEST(QualitySettings, ANewObjectIsEmptyAndResetGivesTheSixBuiltInLevels)
    {
        ScopedQualitySettings settings;
        EXPECT_TRUE(settings->GetLevels().empty());
        EXPECT_EQ(0, settings->GetCurrentIndex());
        // Index 0 does not imply a level: with an empty list the current level is null, so callers
        // have to check the pointer and not the index.
        EXPECT_EQ(nullptr, settings->GetCurrent());

        // Set before Reset to show that Reset rebuilds the levels and the current index but leaves
        // the stripped LOD level at 2.
        settings->SetStrippedMaximumLODLevel(2);
        settings->Reset();
        // An assertion and not an expectation, because the loop below indexes up to 5 and would
        // run past the end of a shorter list.
        ASSERT_EQ(6u, settings->GetLevels().size());
        EXPECT_EQ(5, settings->GetCurrentIndex());
        EXPECT_EQ(2, settings->GetStrippedMaximumLODLevel());
        const char* names[] = { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" };
        const int32_t budgets[] = { 4, 16, 64, 256, 1024, 4096 };
        const float lodBiases[] = { 0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f };
        for (size_t i = 0; i < 6; ++i)
        {
            const QualitySetting& level = settings->GetLevels()[i];
            EXPECT_STREQ(names[i], level.name.c_str());
            EXPECT_EQ(budgets[i], level.particleRaycastBudget);
            EXPECT_EQ(lodBiases[i], level.lodBias);
            // The cascade splits are the same for all six levels. The literals are the floats
            // nearest to 1/3, 1/15 and 7/15, which is why exact comparison works.
            EXPECT_EQ(0.33333334f, level.shadowCascade2Split);
            EXPECT_EQ(0.06666667f, level.shadowCascade4Split.x);
            EXPECT_EQ(0.46666667f, level.shadowCascade4Split.z);
        }
        const QualitySetting& good = settings->GetLevels()[3];
        EXPECT_EQ(2, good.shadows);
        EXPECT_EQ(40.0f, good.shadowDistance);
        EXPECT_TRUE(good.softVegetation);
        EXPECT_FALSE(good.softParticles);
        EXPECT_EQ(2, settings->GetLevels()[4].antiAliasing);
        EXPECT_EQ(4, settings->GetLevels()[5].shadowCascades);
        EXPECT_EQ(1, settings->GetLevels()[0].textureQuality);
    }

    TEST(QualitySettings, TheCurrentShadowDistanceFollowsTheCurrentLevel)
    {
        ScopedQualitySettings settings;
        // With no level in the list the function answers 0 instead of dereferencing a null current
        // level.
        EXPECT_EQ(0.0f, GetCurrentShadowDistance());
        settings->Reset();
        // Changing the index is enough: nothing is applied in between, because the distance is
        // looked up at the moment of the call.
        settings->SetCurrentIndex(3);
        EXPECT_EQ(40.0f, GetCurrentShadowDistance());
        settings->SetCurrentIndex(0);
        EXPECT_EQ(settings->GetLevels()[0].shadowDistance, GetCurrentShadowDistance());
        // Guards the line before it: if levels 0 and 3 shared a distance, a stale answer of 40
        // would pass unnoticed.
        EXPECT_NE(40.0f, GetCurrentShadowDistance());
    }

    TEST(QualitySettings, EveryKindReadsTheLevelsAndIndices)
    {
        ScopedQualitySettings source;
        source->Reset();
        // Index 2 differs from both the 0 of a new object and the 5 set by Reset, so a reader that
        // skips the field cannot pass.
        source->SetCurrentIndex(2);
        source->SetStrippedMaximumLODLevel(3);
        QualitySetting& custom = source->GetLevels()[1];
        // At 39 characters the name is not a multiple of four bytes, so a reader that disagrees
        // with the writer about its length or padding would misread the fields after it.
        custom.name = "A custom level name longer than sixteen";
        custom.shadowCascade4Split = Vector3f(0.1f, 0.2f, 0.3f);
        custom.billboardsFaceCameraPosition = true;
        custom.vSyncCount = 2;
        custom.asyncUploadBufferSize = 16;
        // Five levels instead of six show that the count comes from the data; a reader that filled
        // in the built-in list would return one too many.
        source->GetLevels().pop_back();
        ExpectEveryKindReads<QualitySettings>(*source, WithFreshQualitySettings, [](QualitySettings& read) {
            ASSERT_EQ(5u, read.GetLevels().size());
            EXPECT_EQ(2, read.GetCurrentIndex());
            EXPECT_EQ(3, read.GetStrippedMaximumLODLevel());
            const QualitySetting& level = read.GetLevels()[1];
            EXPECT_STREQ("A custom level name longer than sixteen", level.name.c_str());
            EXPECT_EQ(0.3f, level.shadowCascade4Split.z);
            EXPECT_TRUE(level.billboardsFaceCameraPosition);
            EXPECT_EQ(2, level.vSyncCount);
            EXPECT_EQ(16, level.asyncUploadBufferSize);
            // The last level was left unmodified. Finding its values intact shows that the reader
            // was still in step after the long name in level 1.
            EXPECT_EQ(1.5f, read.GetLevels()[4].lodBias);
            EXPECT_STREQ("Beautiful", read.GetLevels()[4].name.c_str());
        });
    }

    TEST(QualitySettings, TheTreeListsTheFieldsInTheStoredOrder)
    {
        ScopedQualitySettings source;
        source->Reset();
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        const TypeTreeIterator root = tree.Root();
        EXPECT_EQ(5, root.GetNode().m_Version);
        EXPECT_EQ((std::vector<std::string>{ "m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel" }),
            TypeTreeChildNames(root));
        // Steps from the list to its array node, then past the array's first child, the element
        // count, to the node describing one element.
        const TypeTreeIterator element = FindTypeTreeChild(root, "m_QualitySettings").Children().Children().Next();
        EXPECT_STREQ("QualitySetting", element.Type());
        EXPECT_EQ(2, element.GetNode().m_Version);
        // The stored order is not the declaration order of the struct: vSyncCount comes after the
        // four bools here, but before them in QualitySetting. Moving a field in Transfer changes
        // the layout and has to fail this comparison.
        const std::vector<std::string> expected = { "name", "pixelLightCount", "shadows", "shadowResolution",
            "shadowProjection", "shadowCascades", "shadowDistance", "shadowNearPlaneOffset", "shadowCascade2Split",
            "shadowCascade4Split", "blendWeights", "textureQuality", "anisotropicTextures", "antiAliasing", "softParticles",
            "softVegetation", "realtimeReflectionProbes", "billboardsFaceCameraPosition", "vSyncCount", "lodBias",
            "maximumLODLevel", "particleRaycastBudget", "asyncUploadTimeSlice", "asyncUploadBufferSize" };
        EXPECT_EQ(expected, TypeTreeChildNames(element));
        EXPECT_STREQ("Vector3f", FindTypeTreeChild(element, "shadowCascade4Split").Type());
        EXPECT_EQ(1u, FindTypeTreeChild(element, "softVegetation").GetNode().m_MetaFlag & 1u);
        EXPECT_EQ(0u, FindTypeTreeChild(element, "softParticles").GetNode().m_MetaFlag & 1u);
        // The four bools are stored one after another, and the last of them carries the alignment
        // flag so that the integer after them starts on an aligned offset.
        EXPECT_NE(0u, FindTypeTreeChild(element, "billboardsFaceCameraPosition").GetNode().m_MetaFlag & kMetaAlignBytes);
        EXPECT_NE(0u, FindTypeTreeChild(element, "asyncUploadBufferSize").GetNode().m_MetaFlag & kMetaAlignBytes);
        EXPECT_STREQ("string", FindTypeTreeChild(element, "name").Type());
    }

    TEST(QualitySettings, ConsistencyClampsEveryLevelAndTheCurrentIndex)
    {
        // One case: a name for the failure message, a function that puts a value into a level, and
        // a test of what the clamp must leave. The lambdas capture nothing, which is what lets
        // them convert to plain function pointers.
        struct Row
        {
            const char* field;
            void (*set)(QualitySetting&);
            bool (*holds)(const QualitySetting&);
        };
        // Where only certain counts are valid, the clamp goes down to the nearest valid one: 3
        // cascades become 2, and 3 or 5 samples become 2 or 4. Values below the range rise to its
        // minimum, as 0 cascades become 1 and a LOD bias of -1 becomes 0.01. The 0.01 and 0.02
        // rows show that the minimum and a value just above it are left alone.
        const Row rows[] = {
            { "cascades 3", [](QualitySetting& l) { l.shadowCascades = 3; }, [](const QualitySetting& l) { return l.shadowCascades == 2; } },
            { "cascades 0", [](QualitySetting& l) { l.shadowCascades = 0; }, [](const QualitySetting& l) { return l.shadowCascades == 1; } },
            { "cascades 8", [](QualitySetting& l) { l.shadowCascades = 8; }, [](const QualitySetting& l) { return l.shadowCascades == 4; } },
            { "weights 3", [](QualitySetting& l) { l.blendWeights = 3; }, [](const QualitySetting& l) { return l.blendWeights == 2; } },
            { "aa 1", [](QualitySetting& l) { l.antiAliasing = 1; }, [](const QualitySetting& l) { return l.antiAliasing == 0; } },
            { "aa 3", [](QualitySetting& l) { l.antiAliasing = 3; }, [](const QualitySetting& l) { return l.antiAliasing == 2; } },
            { "aa 5", [](QualitySetting& l) { l.antiAliasing = 5; }, [](const QualitySetting& l) { return l.antiAliasing == 4; } },
            { "aa 16", [](QualitySetting& l) { l.antiAliasing = 16; }, [](const QualitySetting& l) { return l.antiAliasing == 8; } },
            { "lodBias 0.01", [](QualitySetting& l) { l.lodBias = 0.01f; }, [](const QualitySetting& l) { return l.lodBias == 0.01f; } },
            { "lodBias -1", [](QualitySetting& l) { l.lodBias = -1.0f; }, [](const QualitySetting& l) { return l.lodBias == 0.01f; } },
            { "lodBias 0.02", [](QualitySetting& l) { l.lodBias = 0.02f; }, [](const QualitySetting& l) { return l.lodBias == 0.02f; } },
            { "distance -5", [](QualitySetting& l) { l.shadowDistance = -5.0f; }, [](const QualitySetting& l) { return l.shadowDistance == 0.0f; } },
            { "lights -2", [](QualitySetting& l) { l.pixelLightCount = -2; }, [](const QualitySetting& l) { return l.pixelLightCount == 0; } },
            { "shadows 7", [](QualitySetting& l) { l.shadows = 7; }, [](const QualitySetting& l) { return l.shadows == 2; } },
            { "texture 11", [](QualitySetting& l) { l.textureQuality = 11; }, [](const QualitySetting& l) { return l.textureQuality == 10; } },
            { "vsync -1", [](QualitySetting& l) { l.vSyncCount = -1; }, [](const QualitySetting& l) { return l.vSyncCount == 0; } },
            { "lod level 9", [](QualitySetting& l) { l.maximumLODLevel = 9; }, [](const QualitySetting& l) { return l.maximumLODLevel == 7; } },
        };
        ScopedQualitySettings settings;
        for (const Row& row : rows)
        {
            // The clamp reaches a level that is not the current one.
            settings->Reset();
            // Reset makes level 5 current, so a clamp limited to the current level would leave the
            // bad value in level 2.
            row.set(settings->GetLevels()[2]);
            settings->CheckConsistency();
            EXPECT_TRUE(row.holds(settings->GetLevels()[2])) << row.field;
        }

        // Seven levels with current 9: the last one.
        settings->GetLevels().resize(7);
        // The valid indices are now 0 to 6, so 9 becomes 6; a limit fixed at the six built-in
        // levels would give 5.
        settings->SetCurrentIndex(9);
        settings->CheckConsistency();
        EXPECT_EQ(6, settings->GetCurrentIndex());
        settings->SetCurrentIndex(-4);
        settings->CheckConsistency();
        EXPECT_EQ(0, settings->GetCurrentIndex());

        // An empty list gains the "Good" level.
        settings->GetLevels().clear();
        // Index 3 is where "Good" sits in the built-in list, but the repaired list holds one
        // level, so the index has to drop to 0.
        settings->SetCurrentIndex(3);
        settings->CheckConsistency();
        ASSERT_EQ(1u, settings->GetLevels().size());
        EXPECT_STREQ("Good", settings->GetLevels()[0].name.c_str());
        EXPECT_EQ(256, settings->GetLevels()[0].particleRaycastBudget);
        EXPECT_EQ(0, settings->GetCurrentIndex());
    }

    TEST(QualitySettings, ThePreferenceChoosesTheLevelAtLoadWhichIsApplied)
    {
        // Seven levels allow indices 0 to 6: a stored -3 becomes 0, 2 stays 2 and 40 becomes 6.
        // Without a stored preference the index set before the load, 4, is kept; the preference
        // value 0 in that row is unused.
        const struct
        {
            bool stored;
            int32_t preference;
            int32_t current;
        } rows[] = { { true, -3, 0 }, { true, 2, 2 }, { true, 40, 6 }, { false, 0, 4 } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.stored << " " << row.preference);
            // Declared before the settings, and so destroyed after them, because the load asks
            // these preferences for the level.
            std::unique_ptr<IPlayerPreferences> preferences;
            if (row.stored)
                preferences = std::make_unique<OnePreference>(row.preference);
            else
                preferences = std::make_unique<NoPreferences>();
            // A new recorder for each row, so values pushed for an earlier row cannot satisfy the
            // checks of this one.
            RecordingModules modules;
            ScopedQualitySettings settings;
            settings->Reset();
            settings->GetLevels().resize(7);
            settings->SetCurrentIndex(4);
            settings->AwakeAfterLoad(kDidLoadFromDisk);
            EXPECT_EQ(row.current, settings->GetCurrentIndex());
            const QualitySetting& level = settings->GetLevels()[size_t(row.current)];
            EXPECT_EQ(level.anisotropicTextures, modules.anisotropicMode);
            // The mode is pushed without forcing it, while the texture limit is pushed with a
            // request to reload.
            EXPECT_FALSE(modules.forced);
            EXPECT_EQ(level.textureQuality, modules.textureLimit);
            EXPECT_TRUE(modules.reloadTextures);
            EXPECT_EQ(level.lodBias, modules.lodBias);
            // From the load on, the settings answer the upload seam.
            ASSERT_NE(nullptr, GetQualityUploadSettings());
            EXPECT_EQ(level.asyncUploadBufferSize, GetQualityUploadSettings()->GetAsyncUploadBufferSize());
        }
        // The settings of the last row are gone here. Their end has to withdraw the upload
        // interface, or it would point into a destroyed object.
        EXPECT_EQ(nullptr, GetQualityUploadSettings());
    }

    TEST(QualitySettings, LoadedLevelsAreRepairedBeforeTheyAreRead)
    {
        NoPreferences preferences;
        ScopedQualitySettings settings;
        // The list is still empty, so index 3 refers to nothing. The load must add a level first
        // and clamp the index afterwards; otherwise GetCurrent would have no level to return.
        settings->SetCurrentIndex(3);
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_NE(nullptr, settings->GetCurrent());
        EXPECT_STREQ("Good", settings->GetCurrent()->name.c_str());

        // A second load of the same object repairs it again: 3 samples become 2 before the level
        // is read.
        settings->GetLevels()[0].antiAliasing = 3;
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(2, settings->GetCurrent()->antiAliasing);
    }

    TEST(QualitySettings, TheStrippedLODLevelRaisesTheMaximumAndApplySettingsReapplies)
    {
        RecordingModules modules;
        ScopedQualitySettings settings;
        settings->Reset();
        // The pushed value is the larger of the level's own maximum and the stripped level: max(1,
        // 3) gives 3 here, and max(1, 0) gives 1 further down.
        settings->GetLevels()[5].maximumLODLevel = 1;
        settings->SetStrippedMaximumLODLevel(3);
        settings->ApplyCurrentLevel();
        EXPECT_EQ(3, modules.maximumLODLevel);
        settings->SetStrippedMaximumLODLevel(0);
        // Needed before the last step, because loading is what makes this object answer
        // GetQualityUploadSettings.
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        // Loading has already pushed 1, so the record is wiped; the 1 expected below can then come
        // only from ApplySettings.
        modules.maximumLODLevel = -1;
        GetQualityUploadSettings()->ApplySettings(-1, false);
        EXPECT_EQ(1, modules.maximumLODLevel);
    }

    TEST(QualitySettings, SyncCountChangesCheckConsistencyAndRefreshTheScreen)
    {
        CountingScreen screen;
        ScopedQualitySettings settings;
        settings->Reset();
        // Plants an invalid count in a level that is not current, to detect later that changing
        // the sync count checked the whole list.
        settings->GetLevels()[0].shadowCascades = 3;
        const struct
        {
            int32_t value;
            int32_t stored;
            // The new count is compared with the stored one before clamping. The first 5 is stored
            // as 2 and requests the resolution once; 2 equals the stored value and does nothing;
            // the second 5 differs from 2 and requests again although 2 is the result once more.
            // The first 0 makes three requests and the repeated 0 adds none.
            int refreshes;
        } steps[] = { { 5, 2, 1 }, { 2, 2, 1 }, { 5, 2, 2 }, { 0, 0, 3 }, { 0, 0, 3 } };
        for (const auto& step : steps)
        {
            settings->SetVSyncCount(step.value);
            EXPECT_EQ(step.stored, settings->GetCurrent()->vSyncCount) << step.value;
            EXPECT_EQ(step.refreshes, screen.refreshes) << step.value;
        }
        // The consistency pass re-clamped every level.
        EXPECT_EQ(2, settings->GetLevels()[0].shadowCascades);

        settings->SetShadowDistance(-1.0f);
        EXPECT_EQ(0.0f, settings->GetCurrent()->shadowDistance);
        settings->SetShadowDistance(12.5f);
        EXPECT_EQ(12.5f, settings->GetCurrent()->shadowDistance);
    }

    // Version 3 and 2 data: the levels are six named fields; a level stored
    // as version 1 keeps its sync as "syncToVBL".
    TEST(QualitySettings, OldNamedLevelsKeepTheBuiltInDefaultsOfWhatIsMissing)
    {
        for (int16_t version : { 3, 2 })
        {
            SCOPED_TRACE(version);
            TypeTree tree;
            // Each row gives depth, type, name and byte size, with -1 for a node made of children;
            // the seventh value, where present, is the version. The level carries its own version,
            // 1, independent of the root's.
            BuildTestTypeTree(tree, {
                { 0, "QualitySettings", "Base", -1, 0, false, version },
                { 1, "int", "m_CurrentQuality", 4 },
                { 1, "QualitySetting", "Good", -1, 0, false, 1 },
                { 2, "int", "pixelLightCount", 4 },
                { 2, "bool", "syncToVBL", 1 },
            });
            ScopedQualitySettings read;
            // The nine bytes follow the tree: current index 1, pixel light count 7, then a single
            // zero byte for the sync bool.
            SafeReadWith(tree, Bytes{ 1, 0, 0, 0, 7, 0, 0, 0, 0 }, [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
            ASSERT_EQ(6u, read->GetLevels().size());
            const QualitySetting& good = read->GetLevels()[3];
            // The data holds no name for the level; it comes from the built-in level that the
            // field "Good" is read over.
            EXPECT_STREQ("Good", good.name.c_str());
            EXPECT_EQ(7, good.pixelLightCount);
            EXPECT_EQ(0, good.vSyncCount);
            EXPECT_EQ(256, good.particleRaycastBudget);
            EXPECT_EQ(1.5f, read->GetLevels()[4].lodBias);
            // The two versions differ here: data of version 2 yields close fit for "Fast", while
            // version 3 keeps the stable fit of the built-in level.
            EXPECT_EQ(version == 2 ? 0 : 1, read->GetLevels()[1].shadowProjection);
            // Below version 5 the mobile default (2 when absent) is current.
            EXPECT_EQ(2, read->GetCurrentIndex());
        }
        TypeTree synced;
        BuildTestTypeTree(synced, {
            { 0, "QualitySettings", "Base", -1, 0, false, 3 },
            { 1, "QualitySetting", "Fast", -1, 0, false, 1 },
            { 2, "bool", "syncToVBL", 1 },
        });
        ScopedQualitySettings read;
        // The single byte is the bool of "Fast". True becomes a sync count of 1 in that level, and
        // "Fastest", absent from the data, stays at 0.
        SafeReadWith(synced, Bytes{ 1 }, [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(1, read->GetLevels()[1].vSyncCount);
        EXPECT_EQ(0, read->GetLevels()[0].vSyncCount);
    }

    TEST(QualitySettings, VersionFourTakesTheMobileDefaultAndNamesSixLevels)
    {
        ScopedQualitySettings source;
        source->Reset();
        // Gives the stored levels names that the reader must replace: data of this version gets
        // the built-in names by position.
        for (QualitySetting& level : source->GetLevels())
            level.name = "renamed";
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        // The stored version 4 adds the per-platform defaults after the list.
        tree.m_Nodes[0].m_Version = 4;
        // Copies the node of m_CurrentQuality, an integer directly below the root, so that only
        // its name and index need changing. It is a copy and not a reference because push_back may
        // move the nodes.
        TypeTreeNode mobile = tree.m_Nodes[1];
        mobile.m_FieldNameOffset = tree.InternString("m_DefaultMobileQuality");
        // The node is appended at the end, so its index is the node count before the push.
        mobile.m_Index = int32_t(tree.m_Nodes.size());
        tree.m_Nodes.push_back(mobile);
        // The value 1 as a little-endian 32-bit integer, placed after the object's bytes just as
        // its node is placed after the other nodes.
        for (uint8_t byte : { 1, 0, 0, 0 })
            written.push_back(byte);

        ScopedQualitySettings read;
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        ASSERT_EQ(6u, read->GetLevels().size());
        // The stored current index is 5 from Reset, but below version 5 the mobile default takes
        // precedence, so 1 is expected.
        EXPECT_EQ(1, read->GetCurrentIndex());
        EXPECT_STREQ("Fast", read->GetLevels()[1].name.c_str());
        EXPECT_STREQ("Fantastic", read->GetLevels()[5].name.c_str());
    }
}
