#pragma once
// What the test build's particle frame probe
// (Tests/PlayerTestBuild/ParticleFrameProbe.h) logged, read back by frame,
// and the name lists its fields take.
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Tests/Player/GameLevelLog.h"

inline Ref<List<Ref<String>>> NameList(std::initializer_list<const char*> names)
{
    Ref<List<Ref<String>>> list = New<List<Ref<String>>>();
    for (const char* name : names)
        list->Add(String::NewFromUTF8(name));
    return list;
}

struct LoggedParticle
{
    float x = 0, y = 0, size = 0, age = 0;
    int32_t colour[4] = {};
    float speed = 0, vx = 0, vy = 0;
};
struct LoggedFrame
{
    std::map<std::string, std::vector<LoggedParticle>> systems;
    // Screen position, then the point a unit along the up axis.
    std::map<std::string, std::array<float, 4>> aims;
    std::map<std::string, std::array<float, 4>> rects;
    // Whether the system's update job was still in flight at LateUpdate.
    std::map<std::string, bool> jobsPending;
};

// The probe's "pframe" lines by frame; false, with the line in error, when
// one does not read.
inline bool ReadLoggedFrames(const std::string& output, std::map<int, LoggedFrame>& frames, std::string& error)
{
    for (const std::string& line : LinesStartingWith(output, "pframe "))
    {
        std::istringstream in(line);
        int number = 0;
        std::string kind, name;
        in >> number >> kind >> name;
        LoggedFrame& frame = frames[number];
        if (kind == "particle")
        {
            LoggedParticle p;
            in >> p.x >> p.y >> p.size >> p.age >> p.colour[0] >> p.colour[1] >> p.colour[2] >> p.colour[3] >> p.speed >> p.vx >> p.vy;
            frame.systems[name].push_back(p);
        }
        else if (kind == "job")
        {
            std::string state;
            in >> state;
            frame.jobsPending[name] = state == "pending";
            if (state != "pending" && state != "done")
                in.setstate(std::ios::failbit);
        }
        else if (kind == "aim" || kind == "rect")
        {
            std::array<float, 4>& values = (kind == "aim" ? frame.aims : frame.rects)[name];
            in >> values[0] >> values[1] >> values[2] >> values[3];
        }
        else
            in.setstate(std::ios::failbit);
        if (in.fail())
        {
            error = "pframe " + line;
            return false;
        }
    }
    return true;
}
