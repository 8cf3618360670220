#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/SafeReader/TypeConversions.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Asks for "kind", then "A" when kind is 1 and "B" otherwise, then a
    // text "name", the ints "C" and "after", and the float "ratio".
    struct Mixed
    {
        int32_t kind = -1;
        int32_t a = -1;
        int32_t b = -1;
        core::string name;
        int32_t c = -1;
        int32_t after = -1;
        float ratio = -1;
        std::vector<int32_t> values;

        static const char* GetTypeString() { return "Mixed"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(kind, "kind");
            if (kind == 1)
                transfer.Transfer(a, "A");
            else
                transfer.Transfer(b, "B");
            transfer.Transfer(name, "name");
            transfer.Transfer(c, "C");
            transfer.Transfer(after, "after");
            transfer.Transfer(ratio, "ratio");
            transfer.Transfer(values, "values");
        }

        std::string Describe() const
        {
            std::ostringstream text;
            text << kind << ' ' << a << ' ' << b << " '" << name.c_str() << "' " << c << ' ' << after << ' ' << ratio << " [";
            for (int32_t value : values)
                text << value << ' ';
            text << ']';
            return text.str();
        }
    };

    void Append(Bytes& bytes, int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(uint32_t(value) >> shift));
    }

    void AppendText(Bytes& bytes, const std::string& text)
    {
        Append(bytes, int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }

    const TypeTreeTestNode kText[] = {
        { 1, "string", "name", -1, kMetaAnyChildAligned },
        { 2, "Array", "Array", -1, kMetaAlignBytes, true },
        { 3, "int", "size", 4 },
        { 3, "char", "data", 1 },
    };
    const TypeTreeTestNode kValues[] = {
        { 1, "vector", "values", -1 },
        { 2, "Array", "Array", -1, 0, true },
        { 3, "int", "size", 4 },
        { 3, "int", "data", 4 },
    };

    // A stored layout: the rows of Base's fields, and how one object's
    // values are stored in it.
    struct Layout
    {
        const char* label;
        std::vector<TypeTreeTestNode> fields;
        // kind, the stored text, the count stored for values and the values.
        Bytes (*store)(int32_t kind, const std::string& text, int32_t count, const std::vector<int32_t>& values);
    };

    Bytes StoreValues(Bytes bytes, int32_t count, const std::vector<int32_t>& values)
    {
        Append(bytes, count);
        for (int32_t value : values)
            Append(bytes, value);
        return bytes;
    }

    std::vector<TypeTreeTestNode> Rows(std::initializer_list<std::vector<TypeTreeTestNode> > parts)
    {
        std::vector<TypeTreeTestNode> rows = { { 0, "Mixed", "Base", -1, kMetaAnyChildAligned } };
        for (const std::vector<TypeTreeTestNode>& part : parts)
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    }

    const std::vector<TypeTreeTestNode> kTextRows(std::begin(kText), std::end(kText));
    const std::vector<TypeTreeTestNode> kValueRows(std::begin(kValues), std::end(kValues));

    // Every object of a type read through the plan its first read recorded
    // reads as the search alone reads it, whatever the stored layout: fields
    // renamed, missing, extra or reordered, changed types converting, a
    // text moving the fields after it, arrays with a count that cannot fit,
    // and a type asking for other fields on the second object.
    TEST(SafeReadPlan, EveryObjectReadsAsTheSearchAloneReadsIt)
    {
        RegisterDefaultTypeConversions();
        const Layout layouts[] = {
            { "as asked",
                Rows({ { { 1, "int", "kind", 4 }, { 1, "int", "A", 4 }, { 1, "int", "B", 4 } }, kTextRows,
                    { { 1, "int", "C", 4 }, { 1, "int", "after", 4 }, { 1, "float", "ratio", 4 } }, kValueRows }),
                [](int32_t kind, const std::string& text, int32_t count, const std::vector<int32_t>& values) {
                    Bytes bytes;
                    Append(bytes, kind);
                    Append(bytes, 10);
                    Append(bytes, 20);
                    AppendText(bytes, text);
                    Append(bytes, 30);
                    Append(bytes, 40);
                    bytes.insert(bytes.end(), { 0, 0, 0x40, 0x40 });
                    return StoreValues(bytes, count, values);
                } },
            // C before the text and A, B after it: found by rescanning, at
            // positions the text's length moves; "after" is absent, an
            // extra field is skipped, "ratio" is an int converted.
            { "reordered",
                Rows({ { { 1, "int", "C", 4 }, { 1, "int", "kind", 4 } }, kTextRows,
                    { { 1, "int", "extra", 4 }, { 1, "int", "B", 4 }, { 1, "int", "A", 4 }, { 1, "int", "ratio", 4 } }, kValueRows }),
                [](int32_t kind, const std::string& text, int32_t count, const std::vector<int32_t>& values) {
                    Bytes bytes;
                    Append(bytes, 30);
                    Append(bytes, kind);
                    AppendText(bytes, text);
                    Append(bytes, 99);
                    Append(bytes, 20);
                    Append(bytes, 10);
                    Append(bytes, 5);
                    return StoreValues(bytes, count, values);
                } },
            // The same name twice: a name asked again is the one found last.
            { "repeated names",
                Rows({ { { 1, "int", "kind", 4 }, { 1, "int", "A", 4 }, { 1, "int", "A", 4 }, { 1, "int", "B", 4 } }, kTextRows,
                    { { 1, "UInt8", "C", 1 }, { 1, "int", "after", 4 } }, kValueRows }),
                [](int32_t kind, const std::string& text, int32_t count, const std::vector<int32_t>& values) {
                    Bytes bytes;
                    Append(bytes, kind);
                    Append(bytes, 10);
                    Append(bytes, 11);
                    Append(bytes, 20);
                    AppendText(bytes, text);
                    bytes.push_back(30);
                    Append(bytes, 40);
                    return StoreValues(bytes, count, values);
                } },
        };
        struct Object
        {
            int32_t kind;
            std::string text;
            int32_t count;
            std::vector<int32_t> values;
        };
        // The second object asks for B where the first asked for A, has a
        // longer text and more values; the third stores a count that cannot
        // fit.
        const Object objects[] = {
            { 1, "ab", 2, { 7, 8 } },
            { 2, "abcdefghij", 3, { 4, 5, 6 } },
            { 1, "", 0x7FFFFFFF, { 1 } },
        };
        for (const Layout& layout : layouts)
        {
            TypeTree tree;
            BuildTestTypeTree(tree, layout.fields);
            for (const Object& object : objects)
            {
                const Bytes bytes = layout.store(object.kind, object.text, object.count, object.values);
                const TypeTree fresh = tree;
                Mixed searched;
                Mixed planned;
                {
                    LogCapture capture(LogCapture::kAllowErrors);
                    SafeReadObject(fresh, bytes, searched, "Mixed");
                    SafeReadObject(tree, bytes, planned, "Mixed");
                }
                EXPECT_EQ(searched.Describe(), planned.Describe()) << layout.label << ", object of kind " << object.kind << " '" << object.text << "'";
                TypeTreeReadPlan* const* plans = nullptr;
                tree.GetLinks(&plans);
                ASSERT_NE(nullptr, plans);
                EXPECT_NE(nullptr, plans[0]) << layout.label;
            }
        }
    }

    // Two ints under the names a test asks for.
    struct AskedPair
    {
        const char* names[2];
        int32_t values[2] = { -1, -1 };

        static const char* GetTypeString() { return "AskedPair"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(values[0], names[0]);
            transfer.Transfer(values[1], names[1]);
        }
    };

    // Stored B, C, A, C: after A the next C is the second one, after B the
    // first. The plan the first object recorded names the second; the
    // second object, asking for B, still reads the first.
    TEST(SafeReadPlan, ANameStoredTwiceIsFoundWhereTheSearchFindsIt)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, {
            { 0, "AskedPair", "Base", -1 },
            { 1, "int", "B", 4 },
            { 1, "int", "C", 4 },
            { 1, "int", "A", 4 },
            { 1, "int", "C", 4 },
        });
        const Bytes bytes = { 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0 };
        AskedPair first{ { "A", "C" } };
        SafeReadObject(tree, bytes, first, "AskedPair");
        EXPECT_EQ(3, first.values[0]);
        EXPECT_EQ(4, first.values[1]);
        AskedPair second{ { "B", "C" } };
        SafeReadObject(tree, bytes, second, "AskedPair");
        EXPECT_EQ(1, second.values[0]);
        EXPECT_EQ(2, second.values[1]);
    }

    struct Point
    {
        int32_t x = -1;
        int32_t y = -1;
        static const char* GetTypeString() { return "Point"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
        }
    };

    struct Points
    {
        std::vector<Point> points;
        static const char* GetTypeString() { return "Points"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(points, "points");
        }
    };

    // Elements addressed by index share the plan the first element recorded;
    // stored with y before x, each element still reads its own two values.
    TEST(SafeReadPlan, ElementsAddressedByIndexFollowTheFirstElementsPlan)
    {
        TypeTree tree;
        BuildTestTypeTree(tree, {
            { 0, "Points", "Base", -1 },
            { 1, "vector", "points", -1 },
            { 2, "Array", "Array", -1, 0, true },
            { 3, "int", "size", 4 },
            { 3, "Point", "data", 8 },
            { 4, "int", "y", 4 },
            { 4, "int", "x", 4 },
        });
        Bytes bytes;
        Append(bytes, 3);
        for (int32_t i = 1; i <= 3; ++i)
        {
            Append(bytes, 10 * i);
            Append(bytes, i);
        }
        for (int read = 0; read < 2; ++read)
        {
            Points value;
            SafeReadObject(tree, bytes, value, "Points");
            ASSERT_EQ(3u, value.points.size());
            for (int32_t i = 0; i < 3; ++i)
            {
                EXPECT_EQ(i + 1, value.points[i].x) << "read " << read << ", element " << i;
                EXPECT_EQ(10 * (i + 1), value.points[i].y) << "read " << read << ", element " << i;
            }
        }
        TypeTreeReadPlan* const* plans = nullptr;
        tree.GetLinks(&plans);
        ASSERT_NE(nullptr, plans);
        EXPECT_NE(nullptr, plans[4]);
    }
}
