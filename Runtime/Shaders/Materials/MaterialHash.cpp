/*
 * Computes a material's checksum by feeding one running CRC with the shader ID, the keyword words
 * and then the texture, float and colour maps. The maps are walked in key order, so the order in
 * which values were set does not matter.
 */
#include "Runtime/Shaders/Materials/MaterialHash.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"

uint32_t ComputeMaterialHash(int32_t shaderInstanceID, const ShaderKeywordSet& keywords, const TarvoPropertySheet& saved)
{
    uint32_t crc = CRCFeed(CRCBegin(), &shaderInstanceID, sizeof(shaderInstanceID));
    crc = CRCFeed(crc, keywords.words, sizeof(keywords.words));
    for (const auto& entry : saved.m_TexEnvs)
    {
        // Fed field by field, so padding or further members of an entry stay out of the sum.
        crc = CRCFeed(crc, &entry.first, sizeof(entry.first));
        crc = CRCFeed(crc, &entry.second.m_Scale, sizeof(entry.second.m_Scale));
        crc = CRCFeed(crc, &entry.second.m_Offset, sizeof(entry.second.m_Offset));
        crc = CRCFeed(crc, &entry.second.m_Texture, sizeof(entry.second.m_Texture));
    }
    for (const auto& entry : saved.m_Floats)
    {
        crc = CRCFeed(crc, &entry.first, sizeof(entry.first));
        crc = CRCFeed(crc, &entry.second, sizeof(entry.second));
    }
    for (const auto& entry : saved.m_Colors)
    {
        crc = CRCFeed(crc, &entry.first, sizeof(entry.first));
        crc = CRCFeed(crc, &entry.second, sizeof(entry.second));
    }
    return CRCDone(crc);
}
