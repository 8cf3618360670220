#include "Platform/ScriptRuntime/Corlib/Collections/Comparers.h"

#include "Platform/ScriptRuntime/Corlib/Text/Char.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"

namespace
{
    uint16_t Fold(uint16_t unit) { return Char::ToUpperInvariant(static_cast<char16_t>(unit)); }
}

Ref<StringComparer> StringComparer::get_Ordinal()
{
    static StaticRef<StringComparer> s_Comparer;
    static const bool s_Made = (s_Comparer = New<StringComparer>(false), true);
    (void)s_Made;
    return s_Comparer.Get();
}

Ref<StringComparer> StringComparer::get_OrdinalIgnoreCase()
{
    static StaticRef<StringComparer> s_Comparer;
    static const bool s_Made = (s_Comparer = New<StringComparer>(true), true);
    (void)s_Made;
    return s_Comparer.Get();
}

int32_t StringComparer::Compare(const Ref<String>& x, const Ref<String>& y)
{
    if (!m_IgnoreCase || x.IsNull() || y.IsNull())
        return DefaultEquality::CompareStrings(x, y);
    const int32_t common = x->GetLength() < y->GetLength() ? x->GetLength() : y->GetLength();
    for (int32_t i = 0; i < common; ++i)
    {
        const uint16_t a = Fold(x->GetChars()[i]);
        const uint16_t b = Fold(y->GetChars()[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return x->GetLength() < y->GetLength() ? -1 : (x->GetLength() > y->GetLength() ? 1 : 0);
}

bool StringComparer::Equals(const Ref<String>& x, const Ref<String>& y)
{
    if (x.IsNull() || y.IsNull())
        return x.IsNull() && y.IsNull();
    return x->GetLength() == y->GetLength() && Compare(x, y) == 0;
}

int32_t StringComparer::GetHashCode(const Ref<String>& value)
{
    if (value.IsNull())
        RaiseArgumentNullException("obj");
    if (m_IgnoreCase)
        return DefaultEquality::HashUnits(value->GetChars(), value->GetLength(), &Fold);
    return DefaultEquality::HashUnits(value->GetChars(), value->GetLength());
}
