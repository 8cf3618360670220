// The default skin the scripted builder writes into the built-in resources,
// loaded as the GUI loads it: through the built-in resource table and the
// process-wide persistent manager, on the headless GLES device that takes the
// skin's textures.
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/TextRendering/Font.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
// The folder sits under the "mem:/sample" root that SetUp gives to the startup path remaps. The
// builder writes here and the resource table reads back through the remaps, so the two paths have
// to change together.
const char kSkinDataFolder[] = "mem:/sample/Data";

// SetUp installs m_Table as the process-wide built-in resource table, and TearDown undoes each
// step in reverse, so a test body only has to build data and initialise the table.
class DefaultSkinData : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        GetFileSystem()->AcquireMemoryFileSystem();
        SetStartupPathRemaps(*GetPersistentManager(), "mem:/sample");
        // The earlier table is kept so TearDown can put it back; m_Table dies with the fixture,
        // and the global pointer must not outlive it.
        m_Previous = GetBuiltinResourceManager();
        SetBuiltinResourceManager(&m_Table);
    }
    void TearDown() override
    {
        m_Table.DestroyAllResources();
        SetBuiltinResourceManager(m_Previous);
        // The ids are gathered into a set of their own first, so the loop destroys objects without
        // walking the manager's records. This also has to come before UnloadFile, while the
        // manager can still tell which objects came from the file.
        InstanceIDSet loaded;
        GetPersistentManager()->CollectLoadedInstanceIDsOfFile(core::string(kDefaultResourcesPath), loaded);
        for (int32_t id : loaded)
            DestroyObjectFromInstanceID(id);
        GetPersistentManager()->UnloadFile(core::string(kDefaultResourcesPath), true);
        // The memory file system goes only after the resource file is unloaded from it.
        GetFileSystem()->ReleaseMemoryFileSystem();
        ShaderDrawingGLESTest::TearDown();
    }

    // Declared before m_Table, so it is constructed first and destroyed last, and the table lives
    // wholly within its scope.
    ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    BuiltinResourceManager m_Table;
    IBuiltinResourceManager* m_Previous = nullptr;
};

// One row per skin slot. Backgrounds left out of a row's braces are null, so { "box", {
// "GameSkin/box.png" }, 1 } expects a normal texture and none in the other three states.
struct ExpectedSkinStyle
{
    const char* name;
    // The texture names of the normal, hover, active and on states; null
    // for none.
    const char* backgrounds[4];
    int32_t alignment;
};

// Null when the id resolves to no object or to one that is not a Texture2D; EXPECT_STREQ then
// reports a mismatch against the expected name.
const char* TextureName(int32_t instanceID)
{
    Texture2D* texture = dynamic_cast<Texture2D*>(InstanceIDToObject(instanceID));
    return texture != nullptr ? texture->GetName() : nullptr;
}

// A state without a texture must hold id 0 itself, not merely an id that fails to resolve.
// Failures here are not fatal, so the remaining states are still checked.
void ExpectTexture(const char* expected, int32_t instanceID)
{
    if (expected == nullptr)
        EXPECT_EQ(0, instanceID);
    else
        EXPECT_STREQ(expected, TextureName(instanceID));
}
}

TEST_F(DefaultSkinData, TheSkinLoadsWithItsFontAndTwentyNamedStylesOverTheSkinTextures)
{
    ScriptedLevel level;
    level.objects = { { "Root", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) } };
    ASSERT_TRUE(BuildScriptedData(core::string(kSkinDataFolder), level));
    // The table is initialised after the build, since the resources it serves are in the files
    // just written.
    m_Table.InitializeResources();
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(GetDefaultSkin());
    ASSERT_NE(nullptr, behaviour);
    ScriptFrameScope frame;
    const Ref<TarvoEngine::GUISkin> skin = As<TarvoEngine::GUISkin>(Ref<ScriptObject>::FromObject(ToScriptObject(behaviour->GetInstance())));
    ASSERT_FALSE(skin.IsNull());
    Object* font = m_Table.GetResource(&TypeRecords::Font, "Arial.ttf");
    ASSERT_NE(nullptr, font);
    ASSERT_FALSE(skin->m_Font.IsNull());
    // Comparing script objects by identity shows that the skin refers to the very font the table
    // returns, not to a second loaded copy.
    EXPECT_EQ(ToScriptObject(Scripting::GetScriptingWrapper(font)), skin->m_Font.GetObject());
    ASSERT_FALSE(skin->m_Settings.IsNull());
    EXPECT_TRUE(skin->m_Settings->m_DoubleClickSelectsWord);

    // Rows are matched to slots by index, so they must follow the order of TARVO_GUISKIN_SLOTS.
    const ExpectedSkinStyle expected[TarvoEngine::GUISkin::kSlotCount] = {
        { "box", { "GameSkin/box.png" }, 1 },
        { "button", { "GameSkin/button.png", "GameSkin/button hover.png", "GameSkin/button active.png", "GameSkin/button on.png" }, 4 },
        { "toggle", { "GameSkin/toggle.png", "GameSkin/toggle hover.png", "GameSkin/toggle active.png", "GameSkin/toggle on.png" }, 3 },
        { "label", {}, 0 },
        { "textfield", { "GameSkin/textfield.png", "GameSkin/textfield hover.png", nullptr, "GameSkin/textfield on.png" }, 0 },
        { "textarea", { "GameSkin/textfield.png", "GameSkin/textfield hover.png", nullptr, "GameSkin/textfield on.png" }, 0 },
        { "window", { "GameSkin/window.png", nullptr, nullptr, "GameSkin/window on.png" }, 1 },
        { "horizontalslider", { "GameSkin/horizontalslider.png" }, 0 },
        { "horizontalsliderthumb", { "GameSkin/slider thumb.png", "GameSkin/slidert humb hover.png", "GameSkin/slider thumb active.png" }, 0 },
        { "verticalslider", { "GameSkin/verticalslider.png" }, 0 },
        { "verticalsliderthumb", { "GameSkin/slider thumb.png", "GameSkin/slidert humb hover.png", "GameSkin/slider thumb active.png" }, 0 },
        { "horizontalscrollbar", { "GameSkin/horizontal scrollbar.png" }, 0 },
        { "horizontalscrollbarthumb", { "GameSkin/horizontal scrollbar thumb.png" }, 0 },
        { "horizontalscrollbarleftbutton", {}, 0 },
        { "horizontalscrollbarrightbutton", {}, 0 },
        { "verticalscrollbar", { "GameSkin/vertical scrollbar.png" }, 0 },
        { "verticalscrollbarthumb", { "GameSkin/vertical scrollbar thumb.png" }, 0 },
        { "verticalscrollbarupbutton", {}, 0 },
        { "verticalscrollbardownbutton", {}, 0 },
        { "scrollview", {}, 0 },
    };
    // The slot list expands to one skin->member per entry; the property and lookup arguments are
    // dropped.
    const Ref<TarvoEngine::GUIStyle> styles[TarvoEngine::GUISkin::kSlotCount] = {
#define TARVO_DEFAULT_SKIN_TEST_SLOT(member, property, lookup) skin->member,
        TARVO_GUISKIN_SLOTS(TARVO_DEFAULT_SKIN_TEST_SLOT)
#undef TARVO_DEFAULT_SKIN_TEST_SLOT
    };
    for (int32_t i = 0; i < TarvoEngine::GUISkin::kSlotCount; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        ASSERT_FALSE(styles[i].IsNull());
        ASSERT_NE(0, styles[i]->m_Ptr);
        // m_Ptr holds the native style's address as an integer, hence the null check before the
        // cast. The leading :: picks the native GUIStyle over the script class of the same name.
        const ::GUIStyle& native = *reinterpret_cast<const ::GUIStyle*>(styles[i]->m_Ptr);
        EXPECT_STREQ(expected[i].name, native.name.c_str());
        // The fourth column is the on state except in slots 4 and 5, textfield and textarea, where
        // it is the focused state: for i = 4 and k = 3, "GameSkin/textfield on.png" is looked for
        // under kGUIStyleFocused.
        const int32_t states[4] = { kGUIStyleNormal, kGUIStyleHover, kGUIStyleActive, i == 4 || i == 5 ? kGUIStyleFocused : kGUIStyleOnNormal };
        for (int32_t k = 0; k < 4; ++k)
            ExpectTexture(expected[i].backgrounds[k], native.states[states[k]].background);
        EXPECT_EQ(expected[i].alignment, native.alignment);
        // The script side sees the same background through the state's wrapper.
        const Ref<TarvoEngine::GUIStyleState> normal = styles[i]->get_normal();
        ASSERT_FALSE(normal.IsNull());
        const int32_t background = native.states[kGUIStyleNormal].background;
        // With id 0, as for label, the script property must be null; otherwise it must be the same
        // wrapper object that the id maps to.
        EXPECT_EQ(background != 0 ? ToScriptObject(Scripting::GetScriptingWrapperForInstanceID(background)) : nullptr, normal->get_background().GetObject());
    }
}
