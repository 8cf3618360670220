#include <cstdio>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "Scripts/Engine/Networking/WWW.h"

TEST(WebRequestBindings, DestroyingTwiceReleasesTheRequestOnce)
{
    // A file URL: no network. The test keeps a second reference.
    WWW* request = CreateWWW("file:///dev/null", nullptr, 0, WWWHeaders(), false, 0, 0, 0);
    request->Retain();
    Ref<TarvoEngine::WWW> script = New<TarvoEngine::WWW>();
    script->m_Ptr = reinterpret_cast<intptr_t>(request);
    script->DestroyWWW(false);
    EXPECT_EQ(0, script->m_Ptr);
    script->DestroyWWW(false);
    // One reference left: the test's own.
    ASSERT_TRUE(request->TryRetain());
    request->Release();
    request->Release();
}
