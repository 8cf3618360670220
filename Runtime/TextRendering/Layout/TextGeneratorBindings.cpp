// The internal calls of the script TextGenerator. The script object keeps
// its native generator's address in its first field; every call but Init
// and Dispose_cpp raises NullReferenceException "GetRef" without one.
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Layout/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace TextGeneratorBindingCalls
{
    using TextRendering::NativeTextGenerator;

    intptr_t& GeneratorField(ScriptObject* self) { return *ScriptObjectFirstField<intptr_t>(ToScriptingObject(self)); }

    NativeTextGenerator& GeneratorOf(ScriptObject* self)
    {
        if (self == nullptr || GeneratorField(self) == 0)
            Scripting::RaiseNullException("GetRef");
        return *reinterpret_cast<NativeTextGenerator*>(GeneratorField(self));
    }

    void Init(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        GeneratorField(self) = reinterpret_cast<intptr_t>(NewWithLabel<NativeTextGenerator>(kMemFont));
    }

    void DisposeCpp(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        intptr_t& field = GeneratorField(self);
        DeleteWithLabel(reinterpret_cast<NativeTextGenerator*>(field), kMemFont);
        field = 0;
    }

    bool Populate(ScriptObject* self, ScriptObject* text, ScriptObject* font, ColorRGBAf* color, int32_t fontSize, float scaleFactor, float lineSpacing,
        int32_t fontStyle, bool richText, bool bestFit, int32_t minSize, int32_t maxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
        bool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY, bool generateOutOfBounds, bool alignByGeometry,
        int32_t* error)
    {
        NativeTextGenerator& generator = GeneratorOf(self);
        TextRendering::TextPopulateSettings settings;
        settings.font = Bindings::NativeOrRaise<TextRendering::Font>(font);
        settings.color = color != nullptr ? *color : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        settings.fontSize = fontSize;
        settings.scaleFactor = scaleFactor;
        settings.lineSpacing = lineSpacing;
        settings.fontStyle = fontStyle;
        settings.richText = richText;
        settings.bestFit = bestFit;
        settings.minSize = minSize;
        settings.maxSize = maxSize;
        settings.verticalOverflow = verticalOverflow;
        settings.horizontalOverflow = horizontalOverflow;
        settings.updateBounds = updateBounds;
        settings.anchor = anchor;
        settings.extents = Vector2f(extentsX, extentsY);
        settings.pivot = Vector2f(pivotX, pivotY);
        settings.generateOutOfBounds = generateOutOfBounds;
        settings.alignByGeometry = alignByGeometry;
        const String* string = static_cast<const String*>(text);
        int32_t written = 0;
        const bool valid = generator.Populate(string != nullptr ? string->GetChars() : nullptr, string != nullptr ? string->GetLength() : 0, settings, written);
        if (error != nullptr)
            *error = written;
        return valid;
    }

    void GetRectExtents(ScriptObject* self, Rectf* rect)
    {
        const NativeTextGenerator& generator = GeneratorOf(self);
        if (rect != nullptr)
            *rect = Rectf(0.0f, 0.0f, generator.extentsWidth, generator.extentsHeight);
    }

    // The list's backing array is reused when long enough, else replaced by
    // one of exactly the count; elements past the count are left alone.
    template<class T>
    void CopyToList(ScriptObject* list, const dynamic_array<T>& records)
    {
        const ScriptFieldInfo* items = ListView::IsList(list->GetClass()) ? ListView::GetItemsField(list->GetClass()) : nullptr;
        const ScriptClass* element = items != nullptr && items->type != nullptr ? items->type->elementClass : nullptr;
        if (element == nullptr || items->type->elementSize != int32_t(sizeof(T)))
            Scripting::RaiseArgumentException("The results list holds elements of another type.");
        const int32_t count = int32_t(records.size());
        Ref<ArrayBase> array = ListView::GetItems(list);
        if (array.IsNull() || array->GetLength() < count)
            array = ArrayBase::New(element, count);
        if (count != 0)
            memcpy(array->GetElements(), records.data(), size_t(count) * sizeof(T));
        ListView::SetContents(list, array, count);
    }

    template<class T>
    void CopyRecords(ScriptObject* self, ScriptObject* list, dynamic_array<T> NativeTextGenerator::*records)
    {
        if (list == nullptr)
            Scripting::RaiseArgumentException("The results list cannot be null");
        CopyToList(list, GeneratorOf(self).*records);
    }

    void GetVertices(ScriptObject* self, ScriptObject* list) { CopyRecords(self, list, &NativeTextGenerator::vertices); }
    void GetCharacters(ScriptObject* self, ScriptObject* list) { CopyRecords(self, list, &NativeTextGenerator::characters); }
    void GetLines(ScriptObject* self, ScriptObject* list) { CopyRecords(self, list, &NativeTextGenerator::lines); }

    int32_t GetCharacterCount(ScriptObject* self)
    {
        const NativeTextGenerator& generator = GeneratorOf(self);
        return generator.valid ? int32_t(generator.characters.size()) : 0;
    }

    int32_t GetLineCount(ScriptObject* self)
    {
        const NativeTextGenerator& generator = GeneratorOf(self);
        return generator.valid ? int32_t(generator.lines.size()) : 0;
    }
}

void RegisterTextGeneratorBindings()
{
    RegisterInternalCall("TarvoEngine.TextGenerator::Init", &TextGeneratorBindingCalls::Init);
    RegisterInternalCall("TarvoEngine.TextGenerator::Dispose_cpp", &TextGeneratorBindingCalls::DisposeCpp);
    RegisterInternalCall("TarvoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp", &TextGeneratorBindingCalls::Populate);
    RegisterInternalCall("TarvoEngine.TextGenerator::INTERNAL_get_rectExtents", &TextGeneratorBindingCalls::GetRectExtents);
    RegisterInternalCall("TarvoEngine.TextGenerator::GetVerticesInternal", &TextGeneratorBindingCalls::GetVertices);
    RegisterInternalCall("TarvoEngine.TextGenerator::GetCharactersInternal", &TextGeneratorBindingCalls::GetCharacters);
    RegisterInternalCall("TarvoEngine.TextGenerator::GetLinesInternal", &TextGeneratorBindingCalls::GetLines);
    RegisterInternalCall("TarvoEngine.TextGenerator::get_characterCount", &TextGeneratorBindingCalls::GetCharacterCount);
    RegisterInternalCall("TarvoEngine.TextGenerator::get_lineCount", &TextGeneratorBindingCalls::GetLineCount);
}
