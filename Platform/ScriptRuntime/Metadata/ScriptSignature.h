#pragma once
// What registration reads from a C++ member or function pointer: the script
// classes of its parameters (with by-ref marks) and result, and whether it is
// static. A non-const reference or pointer parameter is ref/out.
#include <type_traits>
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"

// System.Void: the result class of methods that return nothing.
const ScriptClass* GetVoidClass();

template<class P>
struct ScriptParameterOf
{
    using Value = std::remove_cvref_t<P>;
    static constexpr bool kByRef = false;
};

template<class P>
    requires(std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>)
struct ScriptParameterOf<P>
{
    using Value = std::remove_reference_t<P>;
    static constexpr bool kByRef = true;
};

template<class P>
struct ScriptParameterOf<P*>
{
    using Value = P;
    static constexpr bool kByRef = true;
};

template<class P>
ScriptParameterInfo DescribeScriptParameter()
{
    return ScriptParameterInfo{ ScriptTypeTraits<typename ScriptParameterOf<P>::Value>::Class(), ScriptParameterOf<P>::kByRef };
}

template<class R>
const ScriptClass* DescribeScriptResult()
{
    if constexpr (std::is_void_v<R>)
        return GetVoidClass();
    else
        return ScriptTypeTraits<std::remove_cvref_t<R>>::Class();
}

template<class F>
struct ScriptSignature;

template<class R, class... P>
struct ScriptSignatureOf
{
    static void Describe(ScriptMethodInfo& method)
    {
        method.returnType = DescribeScriptResult<R>();
        (method.parameters.push_back(DescribeScriptParameter<P>()), ...);
    }
};

template<class R, class C, class... P>
struct ScriptSignature<R (C::*)(P...)> : ScriptSignatureOf<R, P...>
{
    using Class = C;
    static constexpr bool kStatic = false;
};

template<class R, class C, class... P>
struct ScriptSignature<R (C::*)(P...) const> : ScriptSignature<R (C::*)(P...)>
{
};

template<class R, class C, class... P>
struct ScriptSignature<R (C::*)(P...) noexcept> : ScriptSignature<R (C::*)(P...)>
{
};

template<class R, class C, class... P>
struct ScriptSignature<R (C::*)(P...) const noexcept> : ScriptSignature<R (C::*)(P...)>
{
};

template<class R, class... P>
struct ScriptSignature<R (*)(P...)> : ScriptSignatureOf<R, P...>
{
    static constexpr bool kStatic = true;
};

template<class R, class... P>
struct ScriptSignature<R (*)(P...) noexcept> : ScriptSignature<R (*)(P...)>
{
};
