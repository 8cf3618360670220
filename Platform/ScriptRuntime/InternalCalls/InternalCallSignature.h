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

    // A reference argument as an ICall takes it: the object pointer alone,
    // from a Ref or, inside a script class's own methods, from the object
    // itself (this). It travels as that pointer, so no Ref is made and
    // checked only to be unwrapped at once.
    template<class X>
    class ReferenceArgument
    {
    public:
        ReferenceArgument(std::nullptr_t) noexcept : m_Object(nullptr) {}
        template<class U>
            requires RefConvertible<X, U>
        ReferenceArgument(const Ref<U>& ref) noexcept : m_Object(ref.GetObject())
        {
        }
        // The object start, also where X is one of U's interfaces.
        template<class U>
            requires(std::is_base_of_v<ScriptObject, U> && RefConvertible<X, U>)
        ReferenceArgument(U* object) noexcept : m_Object(static_cast<ScriptObject*>(object))
        {
        }
        // Whatever else converts to a Ref<X> (a static root, ...).
        template<class V>
            requires(!std::is_pointer_v<V> && std::is_convertible_v<const V&, Ref<X>>)
        ReferenceArgument(const V& value) : m_Object(Ref<X>(value).GetObject())
        {
        }

        ScriptObject* GetObject() const noexcept { return m_Object; }

    private:
        ScriptObject* m_Object;
    };

    // What script code hands an ICall for a parameter written as T, and its
    // normal form.
    template<class T>
    struct Argument
    {
        using Type = T;
        static typename Normal<T>::Type To(T value) { return Normal<T>::To(value); }
    };

    template<class X>
    struct Argument<Ref<X>>
    {
        using Type = ReferenceArgument<X>;
        static ScriptObject* To(ReferenceArgument<X> value) { return value.GetObject(); }
    };

    template<class X>
    struct Argument<const Ref<X>&> : Argument<Ref<X>>
    {
    };

    template<class F>
    struct NormalFunction;

    template<class R, class... A>
    struct NormalFunction<R(A...)>
    {
        using Type = typename Normal<R>::Type(typename Normal<A>::Type...);
    };

    // True when a function of type F already takes and returns the normal
    // forms, so that it can be called as its normal function type.
    template<class F>
    constexpr bool kIsNormalFunction = std::is_same_v<F, typename NormalFunction<F>::Type>;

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
