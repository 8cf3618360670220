#pragma once
// The script side of the director probe: a script-driven playable that
// writes each of the six script messages it receives through Debug.Log as
// "director S <message>[ <argument>]".
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Animation/Director/FrameData.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    // The frame data script messages receive: the director's layout.
    struct ProbeFrameData : ScriptFrameData
    {
        TARVO_STRUCT_NAMED(ProbeFrameData, "ProbeFrameData", kNamespace, kImage)
    };

    class MessagePlayable : public ScriptObject
    {
        TARVO_CLASS_NAMED(MessagePlayable, ScriptObject, "MessagePlayable", kNamespace, kImage)
    public:
        void PrepareFrame(ProbeFrameData data);
        void ProcessFrame(ProbeFrameData data, Ref<ScriptObject> user);
        void OnDestroy();
        void OnPlayStateChanged(ProbeFrameData data, int32_t state);
        void OnGraphStart();
        void OnGraphStop();
    };

    void RegisterDirectorProbeScripts(ScriptRegistration& r);
}
