#pragma once
// System.Text.Encoding, as far as the engine's scripts use it: UTF-8 (code
// page 65001) and ASCII (code page 20127), text to bytes and back. ASCII
// writes "?" for every unit above 127, and reads bytes above 127 as "?".
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"

class Encoding : public ScriptObject
{
    TARVO_CLASS_NAMED(Encoding, ScriptObject, "Encoding", "System.Text", kCorlibImageName)
public:
    void Ctor(int32_t codePage) { m_CodePage = codePage; }

    static Ref<Encoding> get_UTF8();
    static Ref<Encoding> get_ASCII();
    int32_t get_CodePage() const { return m_CodePage; }

    // A null text raises ArgumentNullException.
    Ref<Array<uint8_t>> GetBytes(const Ref<String>& text);
    // A null array raises ArgumentNullException; ill-formed UTF-8 gives the
    // empty text.
    Ref<String> GetString(const Ref<Array<uint8_t>>& bytes);

private:
    int32_t m_CodePage = 65001;
};
