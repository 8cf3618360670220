#pragma once
// EqualityComparer<T>.Default and the ordinal string comparers
// (StringComparer.Ordinal, StringComparer.OrdinalIgnoreCase).
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/Collections/DefaultEquality.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"

template<class T>
class EqualityComparer : public ScriptObject, public IEqualityComparer<T>
{
    TARVO_CORLIB_GENERIC_CLASS(EqualityComparer, ScriptObject, "EqualityComparer", "System.Collections.Generic", GenericArguments<T>,
        IEqualityComparer<T>)
public:
    // The comparer of DefaultEquality, made once.
    static Ref<EqualityComparer> get_Default()
    {
        static StaticRef<EqualityComparer> s_Default;
        static const bool s_Made = (s_Default = New<EqualityComparer>(), true);
        (void)s_Made;
        return s_Default.Get();
    }

    bool Equals(const T& x, const T& y) override { return ScriptEquality<T>::Equals(x, y); }
    int32_t GetHashCode(const T& value) override { return ScriptEquality<T>::Hash(value); }

    static void RegisterScriptMembers(ScriptClassBuilder<EqualityComparer>& builder)
    {
        builder.template Method<&EqualityComparer::get_Default>("get_Default")
            .template Method<&EqualityComparer::Equals>("Equals")
            .template Method<&EqualityComparer::GetHashCode>("GetHashCode");
    }
};

// Ordinal comparison of strings, by UTF-16 unit; ignoring case compares the
// invariant upper case of each unit. Null sorts first and equals only null.
class StringComparer : public ScriptObject, public IComparer<Ref<String>>, public IEqualityComparer<Ref<String>>
{
    TARVO_CLASS_NAMED(StringComparer, ScriptObject, "StringComparer", "System", kCorlibImageName, IComparer<Ref<String>>,
        IEqualityComparer<Ref<String>>)
public:
    void Ctor(bool ignoreCase) { m_IgnoreCase = ignoreCase; }

    static Ref<StringComparer> get_Ordinal();
    static Ref<StringComparer> get_OrdinalIgnoreCase();

    int32_t Compare(const Ref<String>& x, const Ref<String>& y) override;
    bool Equals(const Ref<String>& x, const Ref<String>& y) override;
    int32_t GetHashCode(const Ref<String>& value) override;

private:
    bool m_IgnoreCase = false;
};
