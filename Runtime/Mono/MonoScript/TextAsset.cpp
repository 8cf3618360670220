/*
 * Stores a text and a path as two strings and serializes them after the data of the named base
 * object. One templated transfer serves each kind of transfer, so the order of its calls is the
 * stored layout.
 */
#include "Runtime/Mono/MonoScript/TextAsset.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// The text field's meta flags as stored data carries them.
constexpr uint32_t kScriptTextMetaFlags = 0x4000000 | kMetaInternalField;
}

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Script(kMemString)
    , m_PathName(kMemString)
{
}

TextAsset::~TextAsset() {}

const TypeRecord* TextAsset::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* TextAsset::GetStaticTypeRecord()
{
    return &TypeRecords::TextAsset;
}

bool TextAsset::SetScriptText(const core::string& text, bool)
{
    m_Script = text;
    return true;
}

const core::string& TextAsset::GetExtraText() const
{
    // The caller gets a reference, so the empty string has to outlive the call; a local one would
    // dangle.
    static const core::string s_Empty;
    return s_Empty;
}

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // Stored data follows this order, base first, then text, then path. Moving a line or changing
    // a field name changes the format.
    transfer.Transfer(m_Script, "m_Script", kScriptTextMetaFlags);
    transfer.Transfer(m_PathName, "m_PathName", kMetaInternalField);
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)
