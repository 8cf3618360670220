#pragma once
// The scripted level of the whole-player tests, over "PlayerTests.dll":
//   Early     EarlyMessenger (execution order -100)
//   Parent    Messenger, at (10, 0, 0)
//     Child   Messenger, at (1, 2, 3) under Parent
//   Holder    FieldHolder: count 7, ratio 2.5, label "seven", mood Grim,
//             numbers 1,2,3, names alpha,beta, titles first,second,
//             settings 4/"deep", partner
//             Runner's CoroutineRunner, target Child's Transform, signal
//             with a listener calling Runner's LateUpdate
//   Runner    CoroutineRunner
//   Thrower   Thrower, throwing in frame kThrowFrame
//   Quitter   Quitter, quitting in the frame the options give
//   Idle      a disabled Messenger
//   Sleeper   inactive, with an enabled Messenger
#include <cstdint>
#include "tools/DataBuilder/ScriptedData.h"

constexpr int32_t kThrowFrame = 6;

// Stores in the FieldHolder of holderObject a signal with one listener
// without arguments calling method on targetObject's behaviour of
// targetClass; false when either behaviour is missing.
bool SetSignalListener(const ScriptedLevelContents& contents, const char* holderObject, const char* targetObject, const char* targetClass,
    const char* method);

// quitFrame 0: the quitter never quits.
ScriptedLevel MakeScriptedTestLevel(int32_t quitFrame);
