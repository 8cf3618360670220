/*
 * Converts a tag map between the interned ids kept in memory and the texts that are stored,
 * through a temporary map ordered by text. Remapping does nothing here, since the tags hold no
 * object references.
 */
#include "Runtime/Shaders/Serialized/SerializedTagMap.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"

template<class TransferFunction>
void SerializedTagMap::Transfer(TransferFunction& transfer)
{
    typedef std::map<core::string, core::string, SerializedTextLess, stl_allocator<std::pair<const core::string, core::string>, kMemTempAlloc> > Texts;
    if constexpr (!TransferFunction::kIsRemapping)
    {
        // Filled for every kind: a safe read without the field keeps the tags.
        Texts texts;
        for (const TagMap::value_type& tag : tags)
            texts.emplace(Varnith::GetShaderTagName(tag.first), Varnith::GetShaderTagName(tag.second));
        transfer.Transfer(texts, "tags");
        if constexpr (TransferFunction::kIsReading)
        {
            // Cleared only now: the old tags have already served as the starting content of texts,
            // which the transfer may leave unchanged.
            tags.clear();
            for (const Texts::value_type& text : texts)
                tags.emplace(Varnith::GetShaderTagID(text.first), Varnith::GetShaderTagID(text.second));
        }
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(SerializedTagMap)
