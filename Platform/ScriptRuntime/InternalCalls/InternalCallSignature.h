#pragma once
// Compile-time identities of internal-call signatures. A script reference is
// one object pointer on both sides, whether written Ref<T>, const Ref<T>& or
// T*: signatures are compared after mapping all of them to ScriptObject*, and
// calls convert between the forms.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include "Platform/ScriptRuntime/Ref.h"

namespace InternalCallSignatures
{
    template<class T>
    concept ScriptReferenceTarget = std::is_base_of_v<ScriptObject, T> || ScriptView<T>;

    // The form a type travels in between the two sides.
    template<class T>
    struct Normal
    {
        using Type = T;
        static T To(T value) { return value; }
        static T From(T value) { return value; }
    };

    template<class X>
    struct Normal<Ref<X>>
    {
        using Type = ScriptObject*;
        static ScriptObject* To(const Ref<X>& value) { return value.GetObject(); }
        static Ref<X> From(ScriptObject* value) { return Ref<X>::FromObject(value); }
    };

    template<class X>
    struct Normal<const Ref<X>&> : Normal<Ref<X>>
    {
    };

    template<ScriptReferenceTarget X>
    struct Normal<X*>
    {
        using Type = ScriptObject*;
        static ScriptObject* To(X* value) { return reinterpret_cast<ScriptObject*>(value); }
        static X* From(ScriptObject* value) { return reinterpret_cast<X*>(value); }
    };

    template<>
    struct Normal<void>
    {
        using Type = void;
    };

    template<class F>
    struct NormalFunction;

    template<class R, class... A>
    struct NormalFunction<R(A...)>
    {
        using Type = typename Normal<R>::Type(typename Normal<A>::Type...);
    };

    template<class T>
    constexpr std::string_view TypeName()
    {
        // "... TypeName() [with T = <type>; std::string_view = ...]"
        constexpr std::string_view text = __PRETTY_FUNCTION__;
        constexpr std::string_view marker = "T = ";
        constexpr size_t start = text.find(marker) + marker.size();
        constexpr size_t end = text.find_first_of(";]", start);
        return text.substr(start, end - start);
    }

    constexpr uint64_t Hash(std::string_view text)
    {
        uint64_t hash = 14695981039346656037ull;
        for (char c : text)
        {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        return hash;
    }
}

struct InternalCallSignature
{
    // Equal for signatures that differ only in how references are written.
    uint64_t id;
    // As written, for messages.
    std::string_view name;
};

template<class F>
constexpr InternalCallSignature InternalCallSignatureOf()
{
    using namespace InternalCallSignatures;
    return {Hash(TypeName<typename NormalFunction<F>::Type>()), TypeName<F>()};
}
