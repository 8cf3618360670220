// The immediate-mode GUI: one GUI frame through the dispatcher (a press, a
// release and a repaint, each after its layout pass) of an OnGUI that lays
// out 100 controls (labels, buttons and toggles in 10 rows of an area),
// beside the same 100 controls at fixed rects through the GUI calls with the
// automatic layout off, in the same run. Text is measured and drawn with a
// Liberation Sans font over a null device (its layouts cached after the
// first frame); the skin is a default one. Each frame ends at the player's
// collection safepoint. The ratio of time follows.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Text/Font.h"

namespace
{
namespace TE = TarvoEngine;

constexpr const char* kIMGUIBenchImage = "IMGUIBenchmarks.dll";
constexpr const char kIMGUIBenchFontFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr int32_t kIMGUIBenchRows = 10;
constexpr int32_t kIMGUIBenchColumns = 10;
constexpr float kIMGUIBenchCellWidth = 100.0f;
constexpr float kIMGUIBenchCellHeight = 30.0f;

class IMGUIBenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1136; }
    int32_t GetHeight() const override { return 640; }
};

StaticRef<String> s_IMGUIBenchTexts[3];

// The control of a cell: a label, a button or a toggle, by column.
template<class Place>
void IMGUIBenchControls(bool (&toggles)[kIMGUIBenchRows * kIMGUIBenchColumns], Place place)
{
    for (int32_t row = 0; row < kIMGUIBenchRows; ++row)
        for (int32_t column = 0; column < kIMGUIBenchColumns; ++column)
            place(row, column, toggles[row * kIMGUIBenchColumns + column]);
}

class IMGUIBenchLaidOut : public TE::MonoBehaviour
{
    TARVO_CLASS_NAMED(IMGUIBenchLaidOut, TE::MonoBehaviour, "IMGUIBenchLaidOut", "Bench", kIMGUIBenchImage)
public:
    void OnGUI()
    {
        using Options = TE::GUILayout::Options;
        TE::GUILayout::BeginArea(TE::Rect(0, 0, kIMGUIBenchCellWidth * kIMGUIBenchColumns, kIMGUIBenchCellHeight * kIMGUIBenchRows));
        int32_t openRow = -1;
        IMGUIBenchControls(toggles, [&openRow](int32_t row, int32_t column, bool& on) {
            if (row != openRow)
            {
                if (openRow >= 0)
                    TE::GUILayout::EndHorizontal();
                TE::GUILayout::BeginHorizontal(Ref<Options>());
                openRow = row;
            }
            switch (column % 3)
            {
                case 0: TE::GUILayout::Label(s_IMGUIBenchTexts[0], Ref<Options>()); break;
                case 1: TE::GUILayout::Button(s_IMGUIBenchTexts[1], Ref<Options>()); break;
                default: on = TE::GUILayout::Toggle(on, s_IMGUIBenchTexts[2], Ref<Options>()); break;
            }
        });
        TE::GUILayout::EndHorizontal();
        TE::GUILayout::EndArea();
    }

    bool toggles[kIMGUIBenchRows * kIMGUIBenchColumns] = {};
};

class IMGUIBenchFixed : public TE::MonoBehaviour
{
    TARVO_CLASS_NAMED(IMGUIBenchFixed, TE::MonoBehaviour, "IMGUIBenchFixed", "Bench", kIMGUIBenchImage)
public:
    void OnGUI()
    {
        const Ref<TE::GUISkin> skin = TE::GUI::get_skin();
        IMGUIBenchControls(toggles, [&skin](int32_t row, int32_t column, bool& on) {
            const TE::Rect cell(kIMGUIBenchCellWidth * float(column), kIMGUIBenchCellHeight * float(row), kIMGUIBenchCellWidth - 4, kIMGUIBenchCellHeight - 4);
            switch (column % 3)
            {
                case 0: TE::GUI::Label(cell, s_IMGUIBenchTexts[0]); break;
                case 1: TE::GUI::Button(cell, s_IMGUIBenchTexts[1]); break;
                default: on = TE::GUI::Toggle(cell, on, TE::GUIContent::Temp(s_IMGUIBenchTexts[2]), skin->get_toggle()); break;
            }
        });
    }

    bool toggles[kIMGUIBenchRows * kIMGUIBenchColumns] = {};
};

StaticRef<TE::GUISkin> s_IMGUIBenchSkin;
::MonoBehaviour* s_IMGUIBenchLaidOut = nullptr;
::MonoBehaviour* s_IMGUIBenchFixed = nullptr;

// Without built-in resources the default skin is one made once.
ScriptObject* IMGUIBenchDefaultSkin(int32_t) { return s_IMGUIBenchSkin.Get().GetObject(); }

::MonoBehaviour* MakeIMGUIBenchPanel(const ScriptClass* klass, bool useLayout)
{
    GameObject* gameObject = CreateGameObject("Panel", { "Transform" });
    core::string error;
    ::MonoBehaviour* behaviour = static_cast<::MonoBehaviour*>(AddComponent(*gameObject, &TypeRecords::MonoBehaviour, klass, &error));
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetUseGUILayout(useLayout);
    gameObject->Activate();
    return behaviour;
}

void IMGUIBenchEvent(int64_t type, bool frameEvent)
{
    // Over the first button, in both panels.
    InputEventRecord event(0);
    event.type = type;
    event.mousePosition = Vector2f(kIMGUIBenchCellWidth * 1.5f, kIMGUIBenchCellHeight * 0.5f);
    DoGUIEvent(event, frameEvent);
}

// The frame ends at the player's safepoint, which collects what the layout
// passes' trees left once enough has gathered.
void IMGUIBenchFrame()
{
    IMGUIBenchEvent(kEventMouseDown, true);
    IMGUIBenchEvent(kEventMouseUp, true);
    IMGUIBenchEvent(kEventRepaint, false);
    ScriptRuntime::EndOfFrameSafepoint();
}

// Only the panel measured takes part.
void IMGUIBenchPanelFrames(benchmark::State& state, ::MonoBehaviour* measured, ::MonoBehaviour* other)
{
    other->SetEnabled(false);
    measured->SetEnabled(true);
    IMGUIBenchFrame();
    for (auto _ : state)
        IMGUIBenchFrame();
    state.SetItemsProcessed(state.iterations() * kIMGUIBenchRows * kIMGUIBenchColumns);
}

void LaidOutGUIFrame(benchmark::State& state) { IMGUIBenchPanelFrames(state, s_IMGUIBenchLaidOut, s_IMGUIBenchFixed); }
void FixedRectGUIFrame(benchmark::State& state) { IMGUIBenchPanelFrames(state, s_IMGUIBenchFixed, s_IMGUIBenchLaidOut); }

TextRendering::Font* MakeIMGUIBenchFont()
{
    std::ifstream file(kIMGUIBenchFontFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return nullptr;
    Texture2D* texture = ProduceResetObject<Texture2D>();
    TextRendering::Font* font = ProduceResetObject<TextRendering::Font>();
    TextRendering::FontImpl& impl = font->GetImpl();
    impl.m_ConvertCase = TextRendering::kDynamicFontCase;
    font->m_FontSize = 16;
    font->m_Texture = PPtr<Texture>(texture);
    impl.m_FontData.resize_uninitialized(bytes.size());
    memcpy(impl.m_FontData.data(), bytes.data(), bytes.size());
    impl.m_FontNames.push_back(core::string("Liberation Sans"));
    font->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return font;
}
}

TARVO_BENCHMARK_PROGRAM(IMGUIBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, kIMGUIBenchImage);
    RegisterAllInternalCalls();
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    GetGraphicsCaps().maxTextureSize = 4096;
    ScriptRegistration r(kIMGUIBenchImage);
    r.Class<IMGUIBenchLaidOut>("Bench", "IMGUIBenchLaidOut").MessageMethods();
    r.Class<IMGUIBenchFixed>("Bench", "IMGUIBenchFixed").MessageMethods();
    RegisterTextRenderingModule();
    GetModuleCallbackRegistry().initialize.Invoke();
    IMGUIModuleInitialize();
    IMGUIBenchScreen screen;
    SetScreenManager(&screen);
    ScriptFrameScope frame;
    TextRendering::Font* font = MakeIMGUIBenchFont();
    if (font == nullptr || r.GetErrorCount() != 0)
    {
        std::fprintf(stderr, "could not read %s or register the panels\n", kIMGUIBenchFontFile);
        return 1;
    }
    // A current skin hands its font to the styles as their default.
    s_IMGUIBenchSkin = TE::ScriptableObject::CreateInstance<TE::GUISkin>();
    s_IMGUIBenchSkin->set_font(Ref<TE::Font>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(font))));
    OverrideInternalCall("TarvoEngine.GUIUtility::Internal_GetDefaultSkin", &IMGUIBenchDefaultSkin);
    const char* const texts[3] = { "Label text", "Press", "Toggle" };
    for (int32_t i = 0; i < 3; ++i)
        s_IMGUIBenchTexts[i] = String::NewFromUTF8(texts[i]);
    s_IMGUIBenchLaidOut = MakeIMGUIBenchPanel(IMGUIBenchLaidOut::StaticClass(), true);
    s_IMGUIBenchFixed = MakeIMGUIBenchPanel(IMGUIBenchFixed::StaticClass(), false);
    if (s_IMGUIBenchLaidOut == nullptr || s_IMGUIBenchFixed == nullptr)
    {
        std::fprintf(stderr, "the panels could not be made\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LaidOutGUIFrame", LaidOutGUIFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FixedRectGUIFrame", FixedRectGUIFrame)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "LaidOutGUIFrame", "FixedRectGUIFrame");
    benchmark::Shutdown();
    IMGUIModuleCleanup();
    SetScreenManager(nullptr);
    return 0;
}
