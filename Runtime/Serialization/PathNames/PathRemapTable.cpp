/*
 * Keeps the redirections in a sorted vector searched by binary search. Set and Find both start
 * from LowerBound and then test for equality, because the position found may belong to the next
 * greater path or be the end.
 */
#include "Runtime/Serialization/PathNames/PathRemapTable.h"
#include <algorithm>
#include "Runtime/Core/Strings/StringUtilities.h"

PathRemapTable::Storage::const_iterator PathRemapTable::LowerBound(const core::string& path) const
{
    // The comparison must stay the same as the equality tests' StrICmp, or entries would be
    // missed.
    return std::lower_bound(m_Remaps.cbegin(), m_Remaps.cend(), path,
        [](const Remap& remap, const core::string& key) { return StrICmp(remap.first.c_str(), key.c_str()) < 0; });
}

void PathRemapTable::Set(const core::string& from, const core::string& to)
{
    Storage::const_iterator at = LowerBound(from);
    const bool present = at != m_Remaps.cend() && StrICmp(at->first.c_str(), from.c_str()) == 0;
    if (to.empty())
    {
        if (present)
            m_Remaps.erase(at);
        return;
    }
    // Inserting at the lower bound keeps the order without a sort; an entry already present is
    // left as it is.
    if (!present)
        m_Remaps.insert(at, Remap(from, to));
}

bool PathRemapTable::Find(const core::string& path, core::string& replacement) const
{
    Storage::const_iterator at = LowerBound(path);
    // On a miss the caller's replacement string is left untouched.
    if (at == m_Remaps.cend() || StrICmp(at->first.c_str(), path.c_str()) != 0)
        return false;
    replacement = at->second;
    return true;
}
