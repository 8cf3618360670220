/*
 * Turns the text a player run logged back into values the tests can check: frames of probed state,
 * a table of statistics, and effects by frame and object. Each reader walks the log lines that
 * carry its own prefix, in log order, and parses the rest of the line field by field. Floats
 * travel as the hex of their bits, so they come back exactly and two runs can be compared without
 * rounding. The probe and effect readers stop at the first line they can't parse and hand it back
 * as the error, while the statistics reader passes over such lines.
 */
#include "Tests/Player/GameLevelProbeLog.h"

#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include "Tests/Player/PlayerLog.h"

namespace
{
bool ReadBits(const std::string& text, float& value)
{
    char* end = nullptr;
    const unsigned long bits = strtoul(text.c_str(), &end, 16);
    // Exactly eight digits, all consumed, keep the value within 32 bits, so the cast below drops
    // nothing: "3f800000" gives 1.0f.
    if (text.size() != 8 || *end != '\0')
        return false;
    value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    return true;
}

// The next fields of the line, one float's bits each.
bool ReadBitFields(std::istringstream& in, std::initializer_list<float*> values)
{
    for (float* value : values)
    {
        std::string field;
        in >> field;
        // Values before the failing field are already written; the callers for rotations, scales
        // and rects read into a local so that a bad line leaves no entry in the map.
        if (in.fail() || !ReadBits(field, *value))
            return false;
    }
    return true;
}

// One line after "probe F "; false when it does not read.
bool ReadProbeLine(std::istringstream& in, ProbeFrame& frame)
{
    std::string kind;
    in >> kind;
    if (kind == "object")
    {
        std::string name, x;
        in >> name >> x;
        if (x == "none")
        {
            // The entry is kept without a position, which tells an object logged as absent from
            // one that was not logged in this frame.
            frame.objects[name] = std::nullopt;
            return !in.fail();
        }
        std::string y, z;
        in >> y >> z;
        ProbePosition position;
        if (in.fail() || !ReadBits(x, position.x) || !ReadBits(y, position.y) || !ReadBits(z, position.z))
            return false;
        frame.objects[name] = position;
        return true;
    }
    if (kind == "rotation")
    {
        std::string name;
        in >> name;
        ProbeRotation rotation;
        if (!ReadBitFields(in, { &rotation.x, &rotation.y, &rotation.z, &rotation.w }))
            return false;
        frame.rotations[name] = rotation;
        return true;
    }
    if (kind == "scale")
    {
        std::string name;
        in >> name;
        ProbePosition scale;
        if (!ReadBitFields(in, { &scale.x, &scale.y, &scale.z }))
            return false;
        frame.scales[name] = scale;
        return true;
    }
    if (kind == "sprite")
    {
        // The left operand of >> is evaluated first, so the name has been read by the time it
        // picks the map entry.
        std::string name;
        in >> name >> frame.sprites[name];
        return !in.fail();
    }
    if (kind == "rect")
    {
        std::string name;
        in >> name;
        ProbeRect rect;
        if (!ReadBitFields(in, { &rect.width, &rect.height, &rect.position.x, &rect.position.y, &rect.position.z, &rect.scale }))
            return false;
        frame.rects[name] = rect;
        return true;
    }
    if (kind == "player")
    {
        std::string health;
        in >> health;
        frame.player = health != "none";
        if (frame.player)
        {
            frame.health = atoi(health.c_str());
            in >> frame.weapon;
        }
        return !in.fail();
    }
    if (kind == "counters")
    {
        frame.counters.clear();
        for (int32_t value; in >> value;)
            frame.counters.push_back(value);
        // The loop ends on a failed read either way; only running out of text is a good end, so a
        // stray word among the numbers rejects the line.
        return in.eof();
    }
    if (kind == "collected")
    {
        in >> frame.collected;
        // A line with no flags after the kind is accepted too and leaves the string as it was.
        return true;
    }
    if (kind == "levelComplete")
    {
        int flag = 0;
        in >> flag;
        frame.levelComplete = flag != 0;
        return !in.fail();
    }
    if (kind == "alarmed")
    {
        std::string spawned, enemies;
        in >> frame.alarmed >> spawned >> frame.spawned >> enemies >> frame.enemies;
        // The words between the numbers must match, as in "alarmed 1 spawned 0 enemies 3", so
        // shifted fields are not taken for counts.
        return !in.fail() && spawned == "spawned" && enemies == "enemies";
    }
    return false;
}
}

bool ReadProbeFrames(const std::string& output, std::vector<ProbeFrame>& frames, std::string& error)
{
    frames.clear();
    for (const std::string& line : LinesStartingWith(output, "probe "))
    {
        std::istringstream in(line);
        int number = 0;
        in >> number;
        // Consecutive lines with the same number fill one frame; a change of number starts the
        // next, so the frames keep the log's order.
        if (frames.empty() || frames.back().frame != number)
        {
            frames.emplace_back();
            frames.back().frame = number;
        }
        if (in.fail() || !ReadProbeLine(in, frames.back()))
        {
            error = "probe " + line;
            return false;
        }
    }
    return true;
}

std::map<std::string, int32_t> ReadStatisticsLines(const std::string& output)
{
    std::map<std::string, int32_t> values;
    for (const std::string& line : LinesStartingWith(output, "statistics "))
    {
        std::istringstream in(line);
        std::string key;
        int32_t value = 0;
        // A key logged twice keeps its later value.
        if (in >> key >> value)
            values[key] = value;
    }
    return values;
}

bool ReadEffectLines(const std::string& output, ProbeEffects& effects, std::string& error)
{
    effects.clear();
    for (const std::string& line : LinesStartingWith(output, "effect "))
    {
        std::istringstream in(line);
        int number = 0;
        std::string name, kind;
        in >> number >> name >> kind;
        // Lines of different kinds for one object in one frame meet in this entry, and the has
        // flags tell which of them were seen.
        ProbeEffect& effect = effects[number][name];
        bool read = !in.fail();
        if (read && kind == "count")
            read = !(in >> effect.count).fail();
        else if (read && kind == "light")
        {
            int on = 0;
            read = !(in >> on).fail() && ReadBitFields(in, { &effect.intensity });
            effect.hasLight = true;
            effect.lightOn = on != 0;
        }
        else if (read && kind == "mesh")
        {
            read = ReadBitFields(in, { &effect.alpha, &effect.offsetX, &effect.offsetY, &effect.u0, &effect.v0, &effect.u3, &effect.v3 });
            effect.hasMesh = true;
        }
        else if (read && kind == "screen")
        {
            read = ReadBitFields(in, { &effect.screenX, &effect.screenY, &effect.screenZ, &effect.cornerX, &effect.cornerY, &effect.cornerZ });
            effect.hasScreen = true;
        }
        else
            read = false;
        if (!read)
        {
            error = "effect " + line;
            return false;
        }
    }
    return true;
}
