// Writes the seed corpus of the shader program-data fuzz target with the
// fixture writer: unpacked program data of fixture entries, and Shader
// records carrying it in one and in two platform blocks. Usage: <output folder>.
#include <cstdio>
#include <string>
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "fuzz/FuzzGraphicsStartup.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Prints the path only after a full write and a good close. The folder must already exist, since
// fopen creates no directories.
bool WriteSeed(const std::string& path, const FixtureBytes& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closes even after a short write, and its result counts because buffered bytes may reach the
    // disk only here.
    const bool closed = fclose(file) == 0;
    if (written && closed)
        printf("%s\n", path.c_str());
    return written && closed;
}

// Every block carries the same program data: a blockCount of 2 adds it once under 5 and once under
// 14.
FixtureBytes ShaderRecord(const FixtureBytes& programData, int blockCount)
{
    ShaderProgramBlocks blocks;
    for (int i = 0; i < blockCount; ++i)
        AddProgramBlock(blocks, i == 0 ? 5 : 14, programData);
    SerializedShader form;
    BuildFixtureShaderForm(form);
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    dependencies.push_back(ShaderReference{ 0 });
    return WriteShaderRecord("Seed", form, blocks, dependencies, true);
}
}

// Exits with 2 on wrong arguments, 1 when some seed could not be written, 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartGraphicsForFuzzing();
    const std::string folder = argv[1];
    ShaderRecordList<FixtureBytes> entries;
    entries.push_back(WriteProgramEntry(MakeFixtureProgramEntry(16)));
    entries.push_back(WriteProgramEntry(MakeFixtureProgramEntry(3)));
    const FixtureBytes programData = WriteProgramData(entries);
    bool written = WriteSeed(folder + "/program-data.bin", programData);
    // The call stands left of && so that an earlier failure does not stop the later seeds from
    // being written.
    written = WriteSeed(folder + "/shader-one-block.bin", ShaderRecord(programData, 1)) && written;
    written = WriteSeed(folder + "/shader-two-blocks.bin", ShaderRecord(programData, 2)) && written;
    return written ? 0 : 1;
}
