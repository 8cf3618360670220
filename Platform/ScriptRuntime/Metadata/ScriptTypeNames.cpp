// Reflection's type names: "Namespace.Outer+Inner", generic arguments as
// assembly-qualified names in brackets ("List`1[[Ns.Item, Game, Version=...]]"),
// "[]" for arrays, and ", " plus the image's display name when qualified.
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"

namespace
{
    // A cursor over a type name; every read is bounded by the terminating NUL.
    // Names come from data too: nesting of generic arguments is bounded.
    constexpr int32_t kMaxGenericNesting = 32;

    struct TypeNameParser
    {
        const char* p;
        // Counts the ParseQualified calls still open. The outermost call is 1, so generic
        // arguments may nest 31 deep before the limit of 32 refuses the next level.
        int32_t depth;

        void SkipSpaces()
        {
            while (*p == ' ')
                ++p;
        }

        // A mismatch leaves the cursor where it was, so callers can probe for an optional part and
        // carry on.
        bool Accept(char c)
        {
            if (*p != c)
                return false;
            ++p;
            return true;
        }

        // Up to one of the stop characters (outside brackets) or the end.
        core::string ReadUntil(const char* stops)
        {
            const char* start = p;
            while (*p != '\0' && strchr(stops, *p) == nullptr)
                ++p;
            return core::string(start, static_cast<size_t>(p - start));
        }

        // Skips the rest of an assembly part: ", Version=..., Culture=..." up to "]" or the end.
        void SkipAssemblyDetails()
        {
            // The "]" is left unread because the enclosing ParseQualified call accepts it as the
            // end of its argument.
            while (*p != '\0' && *p != ']')
                ++p;
        }

        const ScriptClass* ParseQualified();
    };

    // "Ns.Outer+Inner" in image: the namespace ends at the last "." before the first "+".
    const ScriptClass* FindByFullName(const ScriptImage* image, const core::string& fullName)
    {
        // For "Ns.Sub.Outer+Inner" nameStart ends at 7, giving namespace "Ns.Sub" and name
        // "Outer+Inner". Zero means no dot was found, hence an empty namespace.
        size_t nameStart = 0;
        for (size_t i = 0; i < fullName.size() && fullName[i] != '+'; ++i)
            if (fullName[i] == '.')
                nameStart = i + 1;
        const core::string nameSpace = nameStart != 0 ? fullName.substr(0, nameStart - 1) : core::string();
        core::string name = fullName.substr(nameStart);
        // The lookup is given nested classes as "Outer/Inner", while reflection names write
        // "Outer+Inner".
        for (char& c : name)
            if (c == '+')
                c = '/';
        return ScriptLookup::FindClass(image, nameSpace.c_str(), name.c_str());
    }

    // The assembly stands last in the text, yet the class can't be looked up without it. Arguments
    // and array rank are therefore collected first and applied once the definition is found.
    const ScriptClass* TypeNameParser::ParseQualified()
    {
        if (++depth > kMaxGenericNesting)
            return nullptr;
        SkipSpaces();
        const core::string fullName = ReadUntil(",[]");
        dynamic_array<const ScriptClass*> arguments(kMemTempAlloc);
        bool argumentsValid = true;
        // Generic arguments: "[[qualified],[qualified]]".
        if (p[0] == '[' && p[1] == '[')
        {
            // Steps over the outer bracket only; each pass of the loop takes the inner pair around
            // one argument.
            ++p;
            do
            {
                if (!Accept('['))
                    return nullptr;
                const ScriptClass* argument = ParseQualified();
                if (!Accept(']'))
                    return nullptr;
                // An unresolved argument doesn't stop the parse, but it makes the whole generic
                // type null below.
                argumentsValid = argumentsValid && argument != nullptr;
                arguments.push_back(argument);
            } while (Accept(','));
            if (!Accept(']'))
                return nullptr;
        }
        // Lowered again so that sibling arguments share a level: in "[[A],[B]]" both are parsed at
        // depth 2.
        --depth;
        int32_t arrayRank = 0;
        while (p[0] == '[' && p[1] == ']')
        {
            p += 2;
            ++arrayRank;
        }
        // A name without an assembly part is looked up in corlib, and this holds for each generic
        // argument separately.
        const ScriptImage* image = ScriptImages::GetCorlib();
        if (Accept(','))
        {
            SkipSpaces();
            const core::string assembly = ReadUntil(",]");
            image = ScriptImages::Find(assembly.c_str());
            SkipAssemblyDetails();
        }
        const ScriptClass* klass = FindByFullName(image, fullName);
        // Without arguments, a name such as "List`1" yields the class found under that name, with
        // no instance made.
        if (klass != nullptr && !arguments.empty())
            klass = argumentsValid ? ScriptGenerics::MakeInstance(klass, arguments.data(), static_cast<int32_t>(arguments.size())) : nullptr;
        // Each pass wraps the previous result, so "Item[][]" becomes an array whose elements are
        // Item arrays.
        for (int32_t i = 0; i < arrayRank && klass != nullptr; ++i)
            klass = klass->GetArrayClass();
        return klass;
    }
}

namespace ScriptLookup
{
    core::string GetTypeName(const ScriptClass* klass)
    {
        if (klass == nullptr)
            return core::string();
        if (klass->IsArray())
            return GetTypeName(klass->elementClass) + "[]";
        core::string name;
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        // The outermost declaring class supplies the namespace, so a nested class must not add its
        // own.
        if (metadata != nullptr && metadata->declaringClass != nullptr)
            name = GetTypeName(metadata->declaringClass) + "+";
        else if (*klass->nameSpace != '\0')
            (name = klass->nameSpace) += ".";
        name += klass->name;
        if (metadata != nullptr && metadata->kind == kScriptKindGenericInstance)
        {
            name += "[";
            for (size_t i = 0; i < metadata->genericArguments.size(); ++i)
            {
                name += i == 0 ? "[" : ",[";
                // Arguments are qualified because they may live in other images than the generic
                // type. This recurses through GetTypeName for nested generics.
                name += GetAssemblyQualifiedName(metadata->genericArguments[i]);
                name += "]";
            }
            name += "]";
        }
        return name;
    }

    core::string GetAssemblyQualifiedName(const ScriptClass* klass)
    {
        core::string name = GetTypeName(klass);
        // A class with no image keeps its plain type name.
        if (const ScriptImage* image = GetImage(klass))
        {
            name += ", ";
            name += image->GetDisplayName();
        }
        return name;
    }

    const ScriptClass* FindClassByTypeName(const char* typeName)
    {
        if (typeName == nullptr)
            return nullptr;
        TypeNameParser parser{ typeName, 0 };
        const ScriptClass* klass = parser.ParseQualified();
        // Text left over after a complete name makes the whole name invalid, even if a class was
        // found.
        return *parser.p == '\0' ? klass : nullptr;
    }
}
