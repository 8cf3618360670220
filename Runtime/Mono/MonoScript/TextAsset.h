#pragma once
// TextAsset (class ID 49): an asset holding a block of text or raw bytes
// loaded from a serialized file, and the path it came from.
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

class TextAsset : public NamedObject
{
public:
    // Both strings start empty.
    TextAsset(MemoryLabel label, ObjectCreationMode mode);
    ~TextAsset() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // After the name: m_Script, then m_PathName, each a "string" aligned
    // after its characters; the text's length comes from its count, so zero
    // bytes survive.
    DECLARE_OBJECT_SERIALIZE()

    // Copies the text; the flag is not used. Always true.
    virtual bool SetScriptText(const core::string& text, bool flag);
    bool SetScriptText(const core::string& text) { return SetScriptText(text, false); }
    // The text an asset adds to its description: empty for plain text.
    virtual const core::string& GetExtraText() const;

    const core::string& GetScriptText() const { return m_Script; }
    const core::string& GetPathName() const { return m_PathName; }
    void SetPathName(const core::string& path) { m_PathName = path; }

private:
    core::string m_Script;
    core::string m_PathName;
};
