// A skeleton bone to native and back: the script record's layout, the names
// up to their first NUL, null names, and the names freed after the call.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Animation/Bindings/SkeletonBoneMarshalling.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"

namespace SkeletonBoneMarshallingTests
{
TEST(SkeletonBoneMarshalling, NamesCrossAsUTF8UpToTheirFirstNulAndAreFreedAfterTheCall)
{
    ScriptFrameScope frame;
    static_assert(sizeof(TarvoEngine::SkeletonBone) == sizeof(ScriptSkeletonBone), "the script record is the layout native code reads");
    TarvoEngine::SkeletonBone bone;
    const uint16_t withNul[] = { 'H', 'i', 'p', 0, 'x' };
    bone.name = String::NewFromUTF16(withNul, 5);
    bone.parentName = String::NewFromUTF8("R\xC3\xBC" "cken");
    bone.position = TarvoEngine::Vector3(1, 2, 3);
    bone.scale = TarvoEngine::Vector3(4, 5, 6);
    bone.set_transformModified(7);
    EXPECT_EQ(0, bone.get_transformModified());

    // A binding receives the record by address.
    ScriptSkeletonBone& script = *reinterpret_cast<ScriptSkeletonBone*>(&bone);
    SkeletonBoneNative native;
    SkeletonBoneToNative(script, native);
    ASSERT_NE(nullptr, native.name);
    ASSERT_NE(nullptr, native.parentName);
    EXPECT_STREQ("Hip", native.name);
    EXPECT_STREQ("R\xC3\xBC" "cken", native.parentName);
    EXPECT_EQ(Vector3f(1, 2, 3), native.position);
    EXPECT_EQ(Vector3f(4, 5, 6), native.scale);

    TarvoEngine::SkeletonBone returned;
    ScriptSkeletonBone& back = *reinterpret_cast<ScriptSkeletonBone*>(&returned);
    SkeletonBoneFromNative(native, back);
    EXPECT_EQ("Hip", std::string(ScriptStringToUTF8(returned.name).c_str()));
    EXPECT_EQ("R\xC3\xBC" "cken", std::string(ScriptStringToUTF8(returned.parentName).c_str()));
    EXPECT_EQ(5.0f, returned.scale.y);
    CleanupSkeletonBoneNative(native);
    EXPECT_EQ(nullptr, native.name);
    EXPECT_EQ(nullptr, native.parentName);

    // A null name is a null pointer both ways.
    script.parentName = nullptr;
    SkeletonBoneToNative(script, native);
    EXPECT_EQ(nullptr, native.parentName);
    SkeletonBoneFromNative(native, back);
    EXPECT_EQ(nullptr, back.parentName);
    CleanupSkeletonBoneNative(native);
}
}
