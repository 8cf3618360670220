#pragma once
// The transfers of the built-in field types, as templates over the value
// and the kind's serializer; each kind's unit instantiates them for its own
// serializer. Single fields work on the field's address (null when there is
// no object: the type tree then describes a default value, and a stream is
// still consumed), arrays on the array slot.
#include <cstring>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptBuiltinValueForms.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Scripting/ScriptValueConversions.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace ScriptBuiltinTransfer
{
    template<class Serializer>
    inline constexpr bool kIsTypeTree = std::is_same_v<Serializer, TypeTreeGenerator>;
    template<class Serializer>
    inline constexpr bool kIsSafeReader = std::is_same_v<Serializer, SafeReader>;
    // The JSON reader finds members by name: it has no stream to run past,
    // and an absent member leaves its field as it was.
    template<class Serializer>
    inline constexpr bool kIsJsonReader = Serializer::kIsJson && Serializer::kIsReading;

    // Whether a streamed reader's cursor has run past its data.
    template<class Serializer>
    bool IsReadOutOfBounds(Serializer& reader)
    {
        if constexpr (kIsJsonReader<Serializer>)
            return false;
        else
            return reader.GetCachedReader().IsOutOfBounds();
    }

    // System.Boolean shares Byte's functions; a stored byte other than 0 or
    // 1 must still read as a valid flag.
    bool IsBooleanClass(const ScriptClass* klass);

    // The slot's array once it has count elements (a new array of the
    // element class unless it had that length); null when the array cannot
    // be made.
    inline ScriptingObjectPtr PrepareSlotArray(const ScriptFieldDescriptor& field, ScriptArraySlot& slot, int32_t count)
    {
        ResizeScriptObjectArray(slot, field.elementClass, count);
        return slot.length == count ? slot.array : nullptr;
    }

    // "vector" named after the field (its meta flags) over "Array" with
    // "size" and the element "data" that element() opens, and the array
    // alignment of the element type.
    template<class ElementStep>
    void GenerateArrayTypeTree(TypeTreeGenerator& generator, const ScriptFieldDescriptor& field, ScriptArrayAlignment alignment, ElementStep element)
    {
        static const int32_t kNoElements = 0;
        generator.BeginField(field.name, "vector", &kNoElements, field.metaFlags);
        generator.BeginArrayField("Array", "Array", nullptr, 0);
        element();
        generator.EndArrayField();
        if (alignment == kScriptArrayAndVectorAligned)
            generator.Align();
        generator.EndField();
        if (alignment != kScriptArrayNotAligned)
            generator.Align();
    }

    // The field's value under the field's name. The safe reader is also
    // handed the name's size, kept with the field, so that it compares the
    // stored names as blocks rather than as texts (it finds every field by
    // name); other kinds take the name alone.
    template<class Serializer, class T>
    void TransferUnderFieldName(Serializer& serializer, T& value, const ScriptFieldDescriptor& field, uint32_t metaFlags)
    {
        if constexpr (kIsSafeReader<Serializer>)
            serializer.TransferWithNameSize(value, field.name, field.nameSize, metaFlags);
        else
            serializer.Transfer(value, field.name, metaFlags);
    }

    // Whether a value read into a temporary is to be stored: the field was
    // read and its stored count was not refused. A refused count leaves the
    // field as it was; the corrupt-file report stands.
    template<class Serializer>
    bool ShouldStoreRead(Serializer& reader, bool wasOutOfBounds)
    {
        if constexpr (kIsSafeReader<Serializer> || kIsJsonReader<Serializer>)
            if (!reader.DidReadLastProperty())
                return false;
        return wasOutOfBounds || !IsReadOutOfBounds(reader);
    }

    template<ScriptBuiltinValue V, class Serializer>
    void TransferInPlaceField(const ScriptFieldDescriptor& field, void* address, Serializer& serializer)
    {
        typedef typename ScriptBuiltinValueType<V>::type T;
        constexpr ScriptBuiltinValueInfo info = kScriptBuiltinValues[V];
        static_assert(info.placement == kScriptValueInPlace && sizeof(T) == size_t(info.elementSize), "an in-place value has the script struct's size");
        static_assert(info.acceptAnyType == SerializeTraits<T>::kAllowTypeMismatch, "the safe reader opens the value as the row says");
        if constexpr (!Serializer::kIsRemapping)
        {
            // A Vector2 node is marked as a vector value although the engine's
            // own two-float form is not.
            constexpr uint32_t kValueMeta = V == kScriptBuiltinVector2 ? uint32_t(kMetaVectorValue) : 0u;
            T temporary{};
            T& value = address != nullptr ? *static_cast<T*>(address) : temporary;
            TransferUnderFieldName(serializer, value, field, field.metaFlags | kValueMeta);
            if constexpr (info.alignedAfter)
                serializer.Align();
            if constexpr (Serializer::kIsReading && std::is_same_v<T, uint8_t>)
                if (IsBooleanClass(field.elementClass))
                    value = value != 0;
        }
    }

    template<ScriptBuiltinValue V, class Serializer>
    void TransferInPlaceArray(const ScriptFieldDescriptor& field, ScriptArraySlot& slot, Serializer& serializer)
    {
        typedef typename ScriptBuiltinValueType<V>::type T;
        constexpr ScriptBuiltinValueInfo info = kScriptBuiltinValues[V];
        if constexpr (kIsTypeTree<Serializer>)
        {
            GenerateArrayTypeTree(serializer, field, info.arrayAlignment, [&] {
                constexpr uint32_t kValueMeta = V == kScriptBuiltinVector2 ? uint32_t(kMetaVectorValue) : 0u;
                T element{};
                serializer.Transfer(element, "data", kValueMeta);
            });
        }
        else if constexpr (Serializer::kIsWriting)
        {
            // The script array's elements, wrapped without a copy.
            dynamic_array<T> elements(kMemTempAlloc);
            if (slot.length > 0)
            {
                T* first = static_cast<T*>(Scripting::GetArrayElementPtr(slot.array, 0, info.elementSize));
                elements.assign_external(first, first + slot.length);
            }
            serializer.Transfer(elements, field.name, field.metaFlags);
            if constexpr (info.arrayAlignment != kScriptArrayNotAligned)
                serializer.Align();
        }
        else if constexpr (Serializer::kIsReading)
        {
            dynamic_array<T> elements(kMemTempAlloc);
            const bool wasOutOfBounds = IsReadOutOfBounds(serializer);
            TransferUnderFieldName(serializer, elements, field, field.metaFlags);
            if constexpr (info.arrayAlignment != kScriptArrayNotAligned)
                serializer.Align();
            if (!ShouldStoreRead(serializer, wasOutOfBounds))
                return;
            const int32_t count = static_cast<int32_t>(elements.size());
            ScriptingObjectPtr target = PrepareSlotArray(field, slot, count);
            if (target == nullptr || count == 0)
                return;
            if constexpr (std::is_same_v<T, uint8_t>)
                if (IsBooleanClass(field.elementClass))
                    for (uint8_t& flag : elements)
                        flag = flag != 0;
            std::memcpy(Scripting::GetArrayElementPtr(target, 0, info.elementSize), elements.data(), size_t(count) * sizeof(T));
        }
    }

    // The field holds a reference; null address: no field.
    inline void StoreReference(void* address, ScriptingObjectPtr value)
    {
        if (address != nullptr)
            *static_cast<ScriptingObjectPtr*>(address) = value;
    }
    inline ScriptingObjectPtr LoadReference(const void* address)
    {
        return address != nullptr ? *static_cast<const ScriptingObjectPtr*>(address) : nullptr;
    }

    typedef std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > TemporaryStrings;

    // The safe reader opens a string with its exact type: a string stored as
    // another type is read only through a conversion. True when read.
    bool SafeReadExactString(SafeReader& reader, core::string& text, const char* name);

    template<class Serializer>
    void TransferStringField(const ScriptFieldDescriptor& field, void* address, Serializer& serializer)
    {
        if constexpr (kIsTypeTree<Serializer>)
        {
            core::string empty(kMemString);
            serializer.Transfer(empty, field.name, field.metaFlags);
        }
        else if constexpr (Serializer::kIsWriting)
        {
            core::string text = Scripting::StringToUTF8(LoadReference(address));
            serializer.Transfer(text, field.name, field.metaFlags);
        }
        else if constexpr (Serializer::kIsReading)
        {
            core::string text(kMemString);
            const bool wasOutOfBounds = IsReadOutOfBounds(serializer);
            if constexpr (kIsSafeReader<Serializer>)
            {
                if (!SafeReadExactString(serializer, text, field.name))
                    return;
            }
            else
                serializer.Transfer(text, field.name);
            if constexpr (kIsJsonReader<Serializer>)
                if (!serializer.DidReadLastProperty())
                    return;
            if (wasOutOfBounds || !IsReadOutOfBounds(serializer))
                StoreReference(address, Scripting::NewStringWithLength(text.c_str(), text.size()));
        }
    }

    template<class Serializer>
    void TransferStringArray(const ScriptFieldDescriptor& field, ScriptArraySlot& slot, Serializer& serializer)
    {
        if constexpr (kIsTypeTree<Serializer>)
        {
            GenerateArrayTypeTree(serializer, field, kScriptArrayNotAligned, [&] {
                core::string element(kMemString);
                serializer.Transfer(element, "data");
            });
        }
        else if constexpr (Serializer::kIsWriting)
        {
            TemporaryStrings texts;
            texts.reserve(slot.length > 0 ? size_t(slot.length) : 0);
            for (int32_t i = 0; i < slot.length; ++i)
                texts.push_back(Scripting::StringToUTF8(Scripting::GetArrayObjectElement(slot.array, i)));
            serializer.Transfer(texts, field.name, field.metaFlags);
        }
        else if constexpr (Serializer::kIsReading)
        {
            TemporaryStrings texts;
            const bool wasOutOfBounds = IsReadOutOfBounds(serializer);
            TransferUnderFieldName(serializer, texts, field, field.metaFlags);
            if (!ShouldStoreRead(serializer, wasOutOfBounds))
                return;
            const int32_t count = static_cast<int32_t>(texts.size());
            ScriptingObjectPtr target = PrepareSlotArray(field, slot, count);
            if (target == nullptr)
                return;
            for (int32_t i = 0; i < count; ++i)
                Scripting::SetArrayStringElement(target, i, Scripting::NewStringWithLength(texts[i].c_str(), texts[i].size()));
        }
    }

    // The conversions between a wrapper value's script objects and its
    // native value.
    template<ScriptBuiltinValue V>
    struct WrapperConversions;
    template<>
    struct WrapperConversions<kScriptBuiltinAnimationCurve>
    {
        static constexpr auto FromScript = &CopyAnimationCurveFromScript;
        static constexpr auto ToScript = &CopyAnimationCurveToScript;
        static constexpr auto ArrayFromScript = &AnimationCurveArrayFromScript;
        static constexpr auto ArrayToScript = &AnimationCurveArrayToScript;
    };
    template<>
    struct WrapperConversions<kScriptBuiltinGradient>
    {
        static constexpr auto FromScript = &CopyGradientFromScript;
        static constexpr auto ToScript = &CopyGradientToScript;
        static constexpr auto ArrayFromScript = &GradientArrayFromScript;
        static constexpr auto ArrayToScript = &GradientArrayToScript;
    };
    template<>
    struct WrapperConversions<kScriptBuiltinRectOffset>
    {
        static constexpr auto FromScript = &CopyRectOffsetFromScript;
        static constexpr auto ToScript = &CopyRectOffsetToScript;
        static constexpr auto ArrayFromScript = &RectOffsetArrayFromScript;
        static constexpr auto ArrayToScript = &RectOffsetArrayToScript;
    };
    template<>
    struct WrapperConversions<kScriptBuiltinGUIStyle>
    {
        static constexpr auto FromScript = &CopyGUIStyleFromScript;
        static constexpr auto ToScript = &CopyGUIStyleToScript;
        static constexpr auto ArrayFromScript = &GUIStyleArrayFromScript;
        static constexpr auto ArrayToScript = &GUIStyleArrayToScript;
    };

    // A style read by the safe reader or from JSON builds its state
    // wrappers anew.
    template<ScriptBuiltinValue V, class Serializer>
    constexpr bool kRunsStyleAfterDeserialize = V == kScriptBuiltinGUIStyle && (kIsSafeReader<Serializer> || kIsJsonReader<Serializer>);

    // A wrapper's native value is never handed to the serializer: a
    // temporary is transferred, copied out of the field's object before a
    // write (a null field writes a default value and stays null) and into
    // it after a read (a null field gets a new object).
    template<ScriptBuiltinValue V, class Serializer>
    void TransferWrapperField(const ScriptFieldDescriptor& field, void* address, Serializer& serializer)
    {
        typedef typename ScriptBuiltinValueType<V>::type T;
        typedef WrapperConversions<V> Conversions;
        ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(address);
        T value;
        if constexpr (kIsTypeTree<Serializer>)
            serializer.Transfer(value, field.name, field.metaFlags);
        else if constexpr (Serializer::kIsWriting)
        {
            if (slot != nullptr && *slot != nullptr)
                Conversions::FromScript(field.elementClass, slot, value);
            serializer.Transfer(value, field.name, field.metaFlags);
        }
        else if constexpr (Serializer::kIsReading)
        {
            const bool wasOutOfBounds = IsReadOutOfBounds(serializer);
            TransferUnderFieldName(serializer, value, field, field.metaFlags);
            if (slot != nullptr && ShouldStoreRead(serializer, wasOutOfBounds))
            {
                Conversions::ToScript(field.elementClass, value, slot);
                if constexpr (kRunsStyleAfterDeserialize<V, Serializer>)
                    CallGUIStyleAfterDeserialize(*slot);
            }
        }
        else if constexpr (Serializer::kIsRemapping && SerializeTraits<T>::kMightContainPPtr)
        {
            // A null field gets its object: the answers are written into it.
            if (slot == nullptr)
                return;
            Conversions::FromScript(field.elementClass, slot, value);
            serializer.Transfer(value, field.name, field.metaFlags);
            if (serializer.IsWritingBack())
                Conversions::ToScript(field.elementClass, value, slot);
        }
    }

    template<ScriptBuiltinValue V, class Serializer>
    void TransferWrapperArray(const ScriptFieldDescriptor& field, ScriptArraySlot& slot, Serializer& serializer)
    {
        typedef typename ScriptBuiltinValueType<V>::type T;
        typedef WrapperConversions<V> Conversions;
        if constexpr (kIsTypeTree<Serializer>)
        {
            GenerateArrayTypeTree(serializer, field, kScriptArrayNotAligned, [&] {
                T element;
                serializer.Transfer(element, "data");
            });
        }
        else if constexpr (Serializer::kIsWriting)
        {
            ScriptNativeVector<T> values;
            Conversions::ArrayFromScript(field.elementClass, slot, values);
            serializer.Transfer(values, field.name, field.metaFlags);
        }
        else if constexpr (Serializer::kIsReading)
        {
            ScriptNativeVector<T> values;
            const bool wasOutOfBounds = IsReadOutOfBounds(serializer);
            TransferUnderFieldName(serializer, values, field, field.metaFlags);
            if (ShouldStoreRead(serializer, wasOutOfBounds))
            {
                Conversions::ArrayToScript(field.elementClass, values, slot);
                if constexpr (kRunsStyleAfterDeserialize<V, Serializer>)
                    for (int32_t i = 0; slot.array != nullptr && i < slot.length; ++i)
                        CallGUIStyleAfterDeserialize(Scripting::GetArrayObjectElement(slot.array, i));
            }
        }
        else if constexpr (Serializer::kIsRemapping && SerializeTraits<T>::kMightContainPPtr)
        {
            ScriptNativeVector<T> values;
            Conversions::ArrayFromScript(field.elementClass, slot, values);
            serializer.Transfer(values, field.name, field.metaFlags);
            if (serializer.IsWritingBack())
                Conversions::ArrayToScript(field.elementClass, values, slot);
        }
    }
}
