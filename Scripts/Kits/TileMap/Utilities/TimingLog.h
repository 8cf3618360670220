#pragma once
// "TileMapKit.TimingLog": nested timed sections. A section that ends inside
// another hands its line to the enclosing one, which prints them indented
// under its own line when it ends; the outermost section logs the text and
// the total. Main thread only.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Corlib/System/Stopwatch.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Kits/KitTexts.h"

class String;

namespace TileMapKit
{
    class TimingSection : public ScriptObject
    {
        TARVO_CLASS_NAMED(TimingSection, ScriptObject, "TimingSection", "TileMapKit", KitTexts::kGameImage)
    public:
        void Ctor(const Ref<String>& sectionName, int64_t startMilliseconds)
        {
            name = sectionName;
            start = startMilliseconds;
            lines = New<List<Ref<String>>>();
        }

        Ref<String> name;
        int64_t start = 0;
        Ref<List<Ref<String>>> lines;
    };

    class TimingLog : public ScriptObject
    {
        TARVO_CLASS_NAMED(TimingLog, ScriptObject, "TimingLog", "TileMapKit", KitTexts::kGameImage)
    public:
        static void StaticCtor();

        static bool get_Enabled() { return s_Enabled; }
        static void set_Enabled(bool value) { s_Enabled = value; }
        static int32_t get_Depth();
        static void BeginSection(const Ref<String>& name);
        // count > 1 adds the average per item to the line. Returns the line.
        static Ref<String> EndSection(int32_t count);
        static Ref<String> EndSection() { return EndSection(1); }
        // Adds the text to the innermost open section.
        static void AddLine(const Ref<String>& text);

    private:
        static inline StaticRef<Stopwatch> s_Stopwatch;
        static inline StaticRef<Stack<Ref<TimingSection>>> s_Sections;
        static inline bool s_Enabled = false;
    };
}
