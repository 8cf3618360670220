/*
 * Makes the text classes and enums known to script code by handing their names, methods and values
 * to a ScriptRegistration. Each entry ties a namespace and name to a C++ type, then chains the
 * members that scripts can reach.
 */
#include "Platform/ScriptRuntime/Corlib/Text/TextRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/Convert.h"
#include "Platform/ScriptRuntime/Corlib/Text/Encoding.h"
#include "Platform/ScriptRuntime/Corlib/Text/Environment.h"
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

void RegisterTextScriptClasses(ScriptRegistration& r)
{
    r.Class<FormatException>("System", "FormatException");
    r.Class<Environment>("System", "Environment").Method<&Environment::get_NewLine>("get_NewLine");
    // The cast picks one overload by its full signature, as the address of an overloaded function
    // is ambiguous without it. StringBuilder's Append and AppendLine below need the same.
    r.Class<Convert>("System", "Convert")
        .Method<static_cast<Ref<ScriptObject> (*)(const Ref<ScriptObject>&, const Ref<Type>&)>(&Convert::ChangeType)>("ChangeType");
    // The strings are the names scripts see, while the numbers come from the C++ enum, so a new
    // enumerator needs its own Value entry here.
    r.Class<StringComparison>("System", "StringComparison")
        .Value("Ordinal", StringComparison::Ordinal)
        .Value("OrdinalIgnoreCase", StringComparison::OrdinalIgnoreCase);
    r.Class<StringSplitOptions>("System", "StringSplitOptions")
        .Value("None", StringSplitOptions::None)
        .Value("RemoveEmptyEntries", StringSplitOptions::RemoveEmptyEntries);
    // Only the Append taking a string and the AppendLine without arguments are registered by these
    // entries.
    r.Class<StringBuilder>("System.Text", "StringBuilder")
        .Method<static_cast<Ref<StringBuilder> (StringBuilder::*)(const Ref<String>&)>(&StringBuilder::Append)>("Append")
        .Method<static_cast<Ref<StringBuilder> (StringBuilder::*)()>(&StringBuilder::AppendLine)>("AppendLine")
        .Method<&StringBuilder::get_Length>("get_Length")
        .Method<&StringBuilder::ToString>("ToString");
    r.Class<Encoding>("System.Text", "Encoding")
        .Method<&Encoding::get_UTF8>("get_UTF8")
        .Method<&Encoding::get_ASCII>("get_ASCII")
        .Method<&Encoding::get_CodePage>("get_CodePage")
        .Method<&Encoding::GetBytes>("GetBytes")
        .Method<&Encoding::GetString>("GetString");
}
