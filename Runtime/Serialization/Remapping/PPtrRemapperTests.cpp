/*
 * Checks how a reference becomes bytes and returns, and how the remapping walk visits references.
 * The fixture's cases run with a double installed whose arithmetic lets the expected bytes be
 * worked out by hand, and whose log shows whether it was asked. One case runs with no translator
 * at all, which relies on the fixture having removed its own. The rest drive PPtrRemapper
 * directly, one through a functor that logs the IDs and flags it is given, one by pushing and
 * popping flags by hand.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
    // Stands in for the persistent manager: the objects of the file being
    // written or read have instance ID = 1000 + 2 × local ID; other IDs are
    // in file 1 with the ID as local ID.
    class TranslatorDouble : public ReferenceTranslator
    {
    public:
        FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID) override
        {
            // 1000 itself goes to file 1, since as local ID 0 it would name no object.
            if (instanceID > 1000)
                return FileIDAndPathID{ 0, (instanceID - 1000) / 2 };
            return FileIDAndPathID{ 1, instanceID };
        }
        int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override
        {
            asked.push_back({ fileID, pathID });
            return fileID == 0 ? static_cast<int32_t>(1000 + 2 * pathID) : static_cast<int32_t>(pathID);
        }
        std::vector<std::pair<int32_t, int64_t> > asked;
    };

    class References : public testing::Test
    {
    protected:
        void SetUp() override { SetReferenceTranslator(&translator); }
        // The installed pointer is process-wide, so it must be cleared before the translator
        // member is destroyed with the fixture.
        void TearDown() override { SetReferenceTranslator(nullptr); }
        TranslatorDouble translator;
    };

    TEST_F(References, WithFileFlagAreWrittenAsFileAndLocalIDs)
    {
        PPtr<Object> sameFile(1010);
        const Bytes bytes = WriteValue(sameFile, kTransferReadWriteFromSerializedFile);
        // Instance ID 1010 is local ID (1010 - 1000) / 2 = 5 in file 0: four bytes of file ID,
        // then eight of local ID, lowest byte first.
        EXPECT_EQ(Bytes({ 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 }), bytes);

        PPtr<Object> read;
        ReadValue<StreamedReader>(bytes, read, kTransferReadWriteFromSerializedFile);
        EXPECT_EQ(1010, read.GetInstanceID());

        PPtr<Object> swapped;
        // Highest byte first, this is file 1 and local ID 42, which the double answers with 42
        // itself.
        ReadValue<SwappedStreamedReader>({ 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 42 }, swapped, kTransferReadWriteFromSerializedFile);
        EXPECT_EQ(42, swapped.GetInstanceID());
        // One entry per read, in order; the write goes through the other method, which logs
        // nothing.
        EXPECT_EQ((std::vector<std::pair<int32_t, int64_t> >{ { 0, 5 }, { 1, 42 } }), translator.asked);
    }

    TEST_F(References, WithoutFileFlagAreTheInstanceIDAndEightZeroBytes)
    {
        PPtr<Object> reference(1010);
        // 1010 is 0x3F2, hence the bytes 0xF2 and 3.
        EXPECT_EQ(Bytes({ 0xF2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), WriteValue(reference));

        PPtr<Object> read;
        // The nines show that the last eight bytes have no effect on the result.
        ReadValue<StreamedReader>({ 0xF2, 3, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9 }, read);
        EXPECT_EQ(1010, read.GetInstanceID());
        EXPECT_TRUE(translator.asked.empty());
    }

    TEST_F(References, PathIDZeroNamesNoObject)
    {
        PPtr<Object> read(55);
        ReadValue<StreamedReader>({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, read, kTransferReadWriteFromSerializedFile);
        EXPECT_EQ(0, read.GetInstanceID());
        // TranslateFileIDAndPathIDToInstanceID answers 0 for path ID 0 by itself, so the double is
        // not asked.
        EXPECT_TRUE(translator.asked.empty());
    }

    TEST(ReferencesWithoutTranslator, TranslateToZero)
    {
        PPtr<Object> reference(1010);
        EXPECT_EQ(Bytes(12, 0), WriteValue(reference, kTransferReadWriteFromSerializedFile));
        PPtr<Object> read(55);
        // The same bytes give 1010 while the double is installed.
        ReadValue<StreamedReader>({ 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0 }, read, kTransferReadWriteFromSerializedFile);
        EXPECT_EQ(0, read.GetInstanceID());
    }

    // Records every reference it is shown and answers ID + 1.
    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override
        {
            seen.push_back({ instanceID, metaFlags });
            // Differs from the input, so a stored answer can be told from an untouched reference.
            return instanceID + 1;
        }
        std::vector<std::pair<int32_t, uint32_t> > seen;
    };

    struct Inner
    {
        PPtr<Object> strong;
        int32_t notVisited = 0;
        static const char* GetTypeString() { return "Inner"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            // An int32_t, like a raw instance ID, but not a reference: the functor must not be
            // shown it.
            transfer.Transfer(notVisited, "notVisited");
            transfer.Transfer(strong, "strong", kMetaStrongReference);
        }
    };

    struct Outer
    {
        PPtr<Object> plain;
        Inner inner;
        dynamic_array<PPtr<Object> > list;
        core::string text;
        static const char* GetTypeString() { return "Outer"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(plain, "plain");
            transfer.Transfer(inner, "inner", kMetaInternalField);
            transfer.Transfer(list, "list", kMetaToggle);
            transfer.Transfer(text, "text");
        }
    };

    Outer MakeOuter()
    {
        Outer outer;
        outer.plain = PPtr<Object>(10);
        outer.inner.strong = PPtr<Object>(20);
        outer.list.push_back(PPtr<Object>(30));
        outer.list.push_back(PPtr<Object>(40));
        return outer;
    }

    TEST(PPtrRemapper, VisitsEveryReferenceWithTheEnclosingMetaFlags)
    {
        for (bool writeBack : { false, true })
        {
            Outer outer = MakeOuter();
            RecordingFunctor functor;
            PPtrRemapper remapper(0, writeBack);
            remapper.SetGenerateIDFunctor(&functor);
            remapper.Transfer(outer, "Base");

            // 20 sits in a flagged field inside a flagged structure, so it gets both flags ORed,
            // 0x41; the list's elements inherit its 0x100. notVisited and text leave no entry.
            const std::vector<std::pair<int32_t, uint32_t> > expected = { { 10, 0 }, { 20, 0x41 }, { 30, 0x100 }, { 40, 0x100 } };
            EXPECT_EQ(expected, functor.seen);
            EXPECT_EQ(1u, remapper.GetMetaFlagDepth());
            EXPECT_EQ(0u, remapper.GetCurrentMetaFlags());
            const int32_t change = writeBack ? 1 : 0;
            EXPECT_EQ(10 + change, outer.plain.GetInstanceID());
            EXPECT_EQ(20 + change, outer.inner.strong.GetInstanceID());
            EXPECT_EQ(30 + change, outer.list[0].GetInstanceID());
            EXPECT_EQ(40 + change, outer.list[1].GetInstanceID());
        }
    }

    TEST(PPtrRemapper, MetaFlagStackNestsAndUnwinds)
    {
        PPtrRemapper remapper(0, false);
        remapper.PushMetaFlag(0x1);
        remapper.PushMetaFlag(0x40);
        EXPECT_EQ(0x41u, remapper.GetCurrentMetaFlags());
        remapper.PopMetaFlag();
        EXPECT_EQ(0x1u, remapper.GetCurrentMetaFlags());
        remapper.PopMetaFlag();
        // One pop more than there were pushes: the bottom entry 0 stays, so the depth ends at 1
        // rather than 0.
        remapper.PopMetaFlag();
        EXPECT_EQ(0u, remapper.GetCurrentMetaFlags());
        EXPECT_EQ(1u, remapper.GetMetaFlagDepth());
    }
}
