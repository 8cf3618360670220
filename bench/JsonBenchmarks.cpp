// A 1 MB document of records written and read through the JSON serializers
// (the tree writer printing compact text; the tree reader parsing and then
// finding every field by name), beside the JSON library's own streaming
// Writer and SAX Reader over the same records in the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
// Each record carries eight integers, so the number path outweighs the others: an array of 8 plus
// the id and three floats per record.
constexpr int kJsonValueCount = 8;
// About 130 bytes of text each: 8,000 make the 1 MB document.
constexpr int kRecordCount = 8000;
// Full precision makes the library round each number to the nearest double instead of using its
// faster approximate path. MakeDocument produces finite numbers, so accepting NaN and infinity
// changes no result here.
constexpr unsigned kParseFlags = rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag;

struct Record
{
    int32_t id = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    core::string name;
    dynamic_array<int32_t> values{ kMemTempAlloc };
    bool active = false;

    static const char* GetTypeString() { return "Record"; }
    // One member list serves both directions, since the transfer object decides whether a field is
    // written or read. The names have to match the keys that LibraryWrite spells out by hand.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(name, "name");
        transfer.Transfer(values, "values");
        transfer.Transfer(active, "active");
    }
};

struct Document
{
    std::vector<Record> records;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(records, "records"); }
};

// Every value follows from the index, so each run measures the same data. Record 3 gets id 23757,
// x 0.75, y -1, z 0.25, name "record-3", values -1000, -997 and so on up to -979, and active true.
Document MakeDocument()
{
    Document document;
    document.records.resize(kRecordCount);
    for (int i = 0; i < kRecordCount; ++i)
    {
        Record& record = document.records[i];
        record.id = i * 7919;
        record.x = float(i) * 0.25f;
        record.y = -float(i) / 3.0f;
        // The added 1 keeps record 0 from dividing by zero. Like the thirds in y, most of these
        // fractions have long decimal forms, which makes number formatting and parsing do real
        // work.
        record.z = 1.0f / float(i + 1);
        char name[32];
        snprintf(name, sizeof(name), "record-%d", i);
        record.name = name;
        for (int v = 0; v < kJsonValueCount; ++v)
            record.values.push_back(i * v - 1000);
        record.active = (i & 1) != 0;
    }
    return document;
}

// Built on the first call and shared from then on. It is const while Document::Transfer is not, so
// code that passes a document to the tree writer takes its own copy first.
const Document& TheDocument()
{
    static const Document s_Document = MakeDocument();
    return s_Document;
}

// Both readers parse this one text, written once by the tree writer. They call it ahead of their
// timing loops, so building it is not measured.
const std::string& TheText()
{
    static const std::string s_Text = [] {
        Document document = TheDocument();
        JsonTreeWriter writer(0);
        document.Transfer(writer);
        core::string text(kMemTempAlloc);
        writer.OutputToString(text);
        return std::string(text.c_str(), text.size());
    }();
    return s_Text;
}

// All four benchmarks report the size of the tree writer's text, even LibraryWrite, whose own
// output can differ in length. Bytes per second therefore compare the time spent on the same
// document.
void CountJsonBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheText().size()));
}

void JsonTreeWrite(benchmark::State& state)
{
    Document document = TheDocument();
    for (auto _ : state)
    {
        // The writer and the string are made inside the loop, so building the tree, printing it
        // and freeing both are all part of the measured time.
        JsonTreeWriter writer(0);
        document.Transfer(writer);
        core::string text(kMemTempAlloc);
        writer.OutputToString(text);
        benchmark::DoNotOptimize(text.size());
    }
    CountJsonBytes(state);
}

void LibraryWrite(benchmark::State& state)
{
    const Document& document = TheDocument();
    for (auto _ : state)
    {
        // A fresh buffer each iteration makes its growth part of the cost, as it is for the tree
        // writer's output.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("records");
        writer.StartArray();
        for (const Record& record : document.records)
        {
            writer.StartObject();
            writer.Key("id");
            writer.Int(record.id);
            writer.Key("x");
            writer.Double(record.x);
            writer.Key("y");
            writer.Double(record.y);
            writer.Key("z");
            // Floats widen to double for this call, and the library prints the digits that
            // identify the double: the z of record 2, a third, comes out as 0.3333333432674408.
            writer.Double(record.z);
            writer.Key("name");
            writer.String(record.name.c_str(), rapidjson::SizeType(record.name.size()));
            writer.Key("values");
            writer.StartArray();
            for (int32_t value : record.values)
                writer.Int(value);
            writer.EndArray();
            writer.Key("active");
            writer.Bool(record.active);
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
        // The tree writer hands its text over as a string: so does this.
        core::string text(buffer.GetString(), buffer.GetSize(), kMemTempAlloc);
        benchmark::DoNotOptimize(text.size());
    }
    CountJsonBytes(state);
}

void JsonTreeRead(benchmark::State& state)
{
    const std::string& text = TheText();
    for (auto _ : state)
    {
        // The document starts empty each time, so allocating the records and destroying them are
        // measured in both readers.
        Document document;
        JsonTreeReader reader(text.c_str(), text.size(), 0);
        document.Transfer(reader);
        benchmark::DoNotOptimize(document.records.size());
    }
    CountJsonBytes(state);
}

// Fills the records from the library's events, by key.
struct RecordHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RecordHandler>
{
    Document* document = nullptr;
    const char* key = "";
    // Number of objects currently open: 1 inside the root, 2 inside a record. The value callbacks
    // test for 2 before they touch a record.
    int depth = 0;
    bool inValues = false;

    // Needs at least one record, because back() on an empty vector is undefined. Callers check
    // that depth is 2, which StartObject reaches only while appending a record.
    Record& Current() { return document->records.back(); }
    bool StartObject()
    {
        // The root raises depth to 1 and a record raises it to 2. EndObject brings it back to 1,
        // so the next record is appended in the same way.
        if (++depth == 2)
            document->records.emplace_back();
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        --depth;
        return true;
    }
    bool StartArray()
    {
        // The "records" array opens at depth 1 and leaves the flag false; the "values" array opens
        // at depth 2 and sets it.
        inValues = depth == 2;
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        inValues = false;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType, bool)
    {
        key = text;
        return true;
    }
    // Signed, unsigned and floating events all meet here. A double holds every 32-bit integer
    // exactly, so passing integers through it loses nothing.
    bool Number(double value)
    {
        if (depth != 2)
            return true;
        if (inValues)
            Current().values.push_back(int32_t(value));
        else if (strcmp(key, "id") == 0)
            Current().id = int32_t(value);
        else if (strcmp(key, "x") == 0)
            Current().x = float(value);
        else if (strcmp(key, "y") == 0)
            Current().y = float(value);
        else if (strcmp(key, "z") == 0)
            Current().z = float(value);
        return true;
    }
    // The library reports a non-negative integer as Uint and a negative one as Int, so the values
    // of a single array can arrive through both.
    bool Int(int value) { return Number(value); }
    bool Uint(unsigned value) { return Number(value); }
    bool Double(double value) { return Number(value); }
    bool Bool(bool value)
    {
        // No key is tested, as active is the only boolean in a record. A second boolean field
        // would need a test here.
        if (depth == 2)
            Current().active = value;
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        // The name is the only string value in a record; field names arrive through Key instead.
        if (depth == 2)
            Current().name.assign(text, length);
        return true;
    }
};

void LibrarySaxRead(benchmark::State& state)
{
    const std::string& text = TheText();
    for (auto _ : state)
    {
        Document document;
        RecordHandler handler;
        handler.document = &document;
        rapidjson::Reader reader;
        // The stream finds its end by the terminating null, which c_str() supplies. Parsing is not
        // in place, so the shared text stays intact for the next iteration.
        rapidjson::StringStream stream(text.c_str());
        reader.Parse<kParseFlags>(stream, handler);
        benchmark::DoNotOptimize(document.records.size());
    }
    CountJsonBytes(state);
}

void PrintRatios(const RatioReporter& reporter)
{
    printf("\nJSON serializers relative to the library's streaming Writer and SAX Reader (%zu bytes):\n", TheText().size());
    double ratio;
    // The "/real_time" suffix is what the benchmark library adds to a name after UseRealTime, so
    // the lookup has to include it. A line is printed only if Ratio succeeds.
    if (reporter.Ratio("JsonTreeWrite/real_time", "LibraryWrite/real_time", ratio))
        printf("  write %8.1fx\n", ratio);
    if (reporter.Ratio("JsonTreeRead/real_time", "LibrarySaxRead/real_time", ratio))
        printf("  read  %8.1fx\n", ratio);
}
}

TARVO_BENCHMARK_PROGRAM(JsonBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (auto* benchmark : { benchmark::RegisterBenchmark("JsonTreeWrite", JsonTreeWrite), benchmark::RegisterBenchmark("LibraryWrite", LibraryWrite),
             benchmark::RegisterBenchmark("JsonTreeRead", JsonTreeRead), benchmark::RegisterBenchmark("LibrarySaxRead", LibrarySaxRead) })
        benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    // The reporter passed here receives the finished runs, so PrintRatios can read them only after
    // this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
