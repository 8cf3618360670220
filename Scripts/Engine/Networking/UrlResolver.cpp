/*
 * Resolves a URL reference against a base in three steps: Parse splits each text into components,
 * ResolveAgainst chooses which come from the reference and which from the base, and Compose cleans
 * the path and joins the parts. The presence flags in UriParts travel through all three, so an
 * empty query stays distinct from an absent one. The work is done on std::string copies in UTF-8,
 * and no state is kept between calls.
 */
#include "Scripts/Engine/Networking/UrlResolver.h"

#include <string>
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        struct UriParts
        {
            bool hasScheme = false;
            bool hasAuthority = false;
            bool hasQuery = false;
            bool hasFragment = false;
            std::string scheme;
            std::string authority;
            std::string path;
            std::string query;
            std::string fragment;
        };

        // Compared by range, so the answer does not depend on the locale and the bytes of a
        // multi-byte UTF-8 character are never letters.
        bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

        // A letter first, then letters, digits, '+', '-' or '.'. In "x/y:z" the text before the
        // colon holds a '/', so it is no scheme and the whole stays a path.
        bool IsScheme(const std::string& text)
        {
            if (text.empty() || !IsAsciiLetter(text[0]))
                return false;
            for (char c : text)
                if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
                    return false;
            return true;
        }

        // Works on its own copy and changes ASCII letters only; other bytes pass through.
        std::string Lower(std::string text)
        {
            for (char& c : text)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            return text;
        }

        // The five components; a scheme only when one may stand there.
        UriParts Parse(const std::string& text, bool relativeOnly)
        {
            UriParts parts;
            std::string rest = text;
            // The fragment is cut off first because it may hold a '?' itself: "g#s?x" has the
            // fragment "s?x" and no query.
            const size_t fragment = rest.find('#');
            if (fragment != std::string::npos)
            {
                parts.hasFragment = true;
                parts.fragment = rest.substr(fragment + 1);
                rest.resize(fragment);
            }
            // The query must go before the authority is looked for: in "//g?y/z" the search for
            // the next '/' would otherwise take "g?y" as the authority.
            const size_t query = rest.find('?');
            if (query != std::string::npos)
            {
                parts.hasQuery = true;
                parts.query = rest.substr(query + 1);
                rest.resize(query);
            }
            const size_t colon = rest.find(':');
            if (!relativeOnly && colon != std::string::npos && IsScheme(rest.substr(0, colon)))
            {
                parts.hasScheme = true;
                parts.scheme = Lower(rest.substr(0, colon));
                rest = rest.substr(colon + 1);
            }
            // On a text shorter than two characters compare uses what there is and reports a
            // difference, so no length check is needed.
            if (rest.compare(0, 2, "//") == 0)
            {
                // The search starts behind the two slashes. "//g" has no further '/', so the
                // authority is "g" and the path is empty.
                const size_t end = rest.find('/', 2);
                parts.hasAuthority = true;
                parts.authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
                rest = end == std::string::npos ? std::string() : rest.substr(end);
                // The host is case-insensitive; user information is not.
                const size_t at = parts.authority.rfind('@');
                const size_t host = at == std::string::npos ? 0 : at + 1;
                parts.authority = parts.authority.substr(0, host) + Lower(parts.authority.substr(host));
            }
            parts.path = rest;
            return parts;
        }

        // Moves the path from input to output one segment at a time, with ".." taking the last one
        // back. For "/b/c/../g" the output grows to "/b/c", "/../g" becomes "/g" and cuts the
        // output to "/b", and the result is "/b/g". Each pass shortens the input, so the loop
        // ends.
        std::string RemoveDotSegments(const std::string& path)
        {
            std::string input = path;
            std::string output;
            while (!input.empty())
            {
                // A leading "../" or "./" has nothing before it to act on and is dropped. "/./"
                // loses just two characters, so its second '/' still opens the next segment.
                if (input.compare(0, 3, "../") == 0)
                    input.erase(0, 3);
                else if (input.compare(0, 2, "./") == 0 || input.compare(0, 3, "/./") == 0)
                    input.erase(0, 2);
                else if (input == "/.")
                    input = "/";
                else if (input.compare(0, 4, "/../") == 0 || input == "/..")
                {
                    // The slash after the dots is kept to open the next segment. A final "/.."
                    // becomes "/", so the result ends in a slash: "/b/c/.." gives "/b/".
                    input = input.size() == 3 ? std::string("/") : input.substr(3);
                    // With no segment left the output stays empty, so climbing stops at the root:
                    // "/b/c/../../../g" gives "/g".
                    const size_t last = output.rfind('/');
                    output.resize(last == std::string::npos ? 0 : last);
                }
                else if (input == "." || input == "..")
                    input.clear();
                else
                {
                    // Searching from 1 skips the slash that opens this segment; each segment is
                    // moved together with its leading slash.
                    const size_t next = input.find('/', 1);
                    output += input.substr(0, next);
                    input = next == std::string::npos ? std::string() : input.substr(next);
                }
            }
            return output;
        }

        std::string Merge(const UriParts& base, const std::string& path)
        {
            if (base.hasAuthority && base.path.empty())
                return "/" + path;
            const size_t last = base.path.rfind('/');
            return last == std::string::npos ? path : base.path.substr(0, last + 1) + path;
        }

        std::string Compose(UriParts parts)
        {
            parts.path = RemoveDotSegments(parts.path);
            if (parts.hasAuthority && parts.path.empty())
                parts.path = "/";
            std::string text = parts.scheme + ":";
            if (parts.hasAuthority)
                text += "//" + parts.authority;
            text += parts.path;
            if (parts.hasQuery)
                text += "?" + parts.query;
            if (parts.hasFragment)
                text += "#" + parts.fragment;
            return text;
        }

        Ref<String> Text(const std::string& text) { return String::NewFromUTF8(text.c_str()); }
    }

    Ref<String> UrlResolver::ResolveAgainst(const Ref<String>& target, const Ref<String>& baseUrl)
    {
        const std::string targetText = target->ToUTF8().c_str();
        const UriParts reference = Parse(targetText, !targetText.empty() && targetText[0] == '/');
        // Returns before baseUrl is touched, which is why an absolute target works with a null
        // base.
        if (reference.hasScheme)
            return Text(Compose(reference));
        const std::string baseText = baseUrl->ToUTF8().c_str();
        const UriParts base = Parse(baseText, false);
        if (!base.hasScheme)
            Raise(New<FormatException>(Text("Invalid URI: the base '" + baseText + "' is not an absolute URI.")));
        // Starting from a copy of the reference keeps its query and fragment. The base's fragment
        // is never taken over.
        UriParts resolved = reference;
        resolved.hasScheme = true;
        resolved.scheme = base.scheme;
        if (reference.hasAuthority)
            return Text(Compose(resolved));
        // The flag is copied with the text, so a base without an authority does not gain a "//".
        resolved.hasAuthority = base.hasAuthority;
        resolved.authority = base.authority;
        if (reference.path.empty())
        {
            resolved.path = base.path;
            if (!reference.hasQuery)
            {
                resolved.hasQuery = base.hasQuery;
                resolved.query = base.query;
            }
        }
        else if (reference.path[0] != '/')
            resolved.path = Merge(base, reference.path);
        // A reference path starting with '/' needed no branch above: it is already in the copy and
        // replaces the base path whole.
        return Text(Compose(resolved));
    }
}

void RegisterUrlResolverScriptClass(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<UrlResolver>("TarvoEngine", "UrlResolver").Sealed().TARVO_METHOD(UrlResolver, ResolveAgainst);
}
