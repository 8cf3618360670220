// The attributes of the engine's script API: declared default values compare
// and hash by their value, former field names read back.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/FieldAttributes.h"

namespace
{
    using TarvoEngine::DefaultValueAttribute;
    using TarvoEngine::HideInInspector;

    Ref<DefaultValueAttribute> DefaultOf(const char* text) { return New<DefaultValueAttribute>(text != nullptr ? String::NewFromUTF8(text) : Ref<String>()); }

    TEST(FieldAttributes, DefaultValuesCompareByValueWithNullEqualOnlyToNull)
    {
        ScriptFrameScope frame;
        const struct
        {
            const char* left;
            const char* right;
            bool equal;
        } cases[] = {
            { "Vector3.up", "Vector3.up", true },
            { "true", "false", false },
            { nullptr, nullptr, true },
            { nullptr, "\"\"", false },
            { "\"\"", nullptr, false },
        };
        for (const auto& c : cases)
        {
            const Ref<DefaultValueAttribute> left = DefaultOf(c.left);
            EXPECT_EQ(c.equal, ObjectInstanceEquals(left, DefaultOf(c.right))) << (c.left ? c.left : "null") << " / " << (c.right ? c.right : "null");
        }
        EXPECT_FALSE(ObjectInstanceEquals(DefaultOf(nullptr), New<HideInInspector>()));
        EXPECT_FALSE(ObjectInstanceEquals(DefaultOf("x"), String::NewFromUTF8("x"))) << "only another attribute compares";
    }

    TEST(FieldAttributes, ADefaultValueHashesAsItsValueAndWithoutOneAsItself)
    {
        ScriptFrameScope frame;
        const Ref<String> text = String::NewFromUTF8("Mathf.Infinity");
        const Ref<DefaultValueAttribute> withValue = New<DefaultValueAttribute>(text);
        EXPECT_EQ(ObjectGetHashCode(text), ObjectGetHashCode(withValue));
        EXPECT_EQ(text.GetObject(), withValue->get_Value().GetObject());
        const Ref<DefaultValueAttribute> empty = DefaultOf(nullptr);
        EXPECT_EQ(IdentityHashCode(empty.GetObject()), ObjectGetHashCode(empty));
    }

    TEST(FieldAttributes, AFormerNameReadsBack)
    {
        ScriptFrameScope frame;
        const Ref<FormerlySerializedAsAttribute> former = New<FormerlySerializedAsAttribute>(String::NewFromUTF8("gun"));
        EXPECT_EQ("gun", std::string(ScriptStringToUTF8(former->get_oldName()).c_str()));
    }
}
