#include "Runtime/Serialization/Remapping/PPtrRemapper.h"

PPtrRemapper::PPtrRemapper(uint32_t flags, bool writeBack)
    : TransferBase(flags)
    , m_Functor(nullptr)
    , m_MetaFlags(kMemTempAlloc)
    , m_CurrentMetaFlags(0)
    , m_WriteBack(writeBack)
{
    // Short walks never grow past this.
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(0);
}

void PPtrRemapper::PushMetaFlag(uint32_t flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlags.push_back(m_CurrentMetaFlags);
}

void PPtrRemapper::PopMetaFlag()
{
    // The bottom entry stays: an unbalanced pop cannot empty the stack.
    if (m_MetaFlags.size() > 1)
        m_MetaFlags.pop_back();
    m_CurrentMetaFlags = m_MetaFlags.back();
}

void PPtrRemapper::TransferPPtr(int32_t& instanceID)
{
    if (m_Functor == nullptr)
        return;
    const int32_t mapped = m_Functor->MapInstanceID(instanceID, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = mapped;
}
