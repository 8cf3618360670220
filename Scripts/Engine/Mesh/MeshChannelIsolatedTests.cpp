// The generic channel members of Mesh over recording doubles of the mesh
// module's internal calls. The doubles take the real calls' full names,
// which win over the module's: this runs in a process of its own.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/DebugLogBindings.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoEngine::Color;
    using TarvoEngine::Mesh;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;
    using Channel = Mesh::InternalShaderChannel;
    using Format = Mesh::InternalVertexChannelType;

    // One recorded call of the SetArrayForChannelImpl double, with the enums kept as plain
    // integers. The values pointer is compared only by identity: the tests never look inside the
    // array it points to.
    struct SetCall
    {
        int32_t channel, format, dim;
        ScriptObject* values;
        int32_t count;
    };

    // What the doubles answer and what they were asked.
    struct MeshDouble
    {
        // True by default, so a test reaches the access refusal only by asking for it.
        bool canAccess = true;
        // The channel numbers HasChannel answers true for. Empty by default, so reading any
        // channel gives an empty array until a test lists that channel here.
        std::vector<int32_t> channels;
        ScriptObject* channelData = nullptr;
        std::vector<SetCall> sets;
        // One entry for each refused access, reads and writes alike, holding the channel number.
        std::vector<int32_t> refusals;
        // Counts the calls that got as far as fetching the array, which lets a test show that a
        // read stopped earlier.
        int32_t reads = 0;
    };
    // The doubles are registered as plain functions and carry no context, so they find the running
    // test's record through this pointer. It is null outside a fixture's lifetime, and a double
    // called then would dereference null.
    MeshDouble* s_Mesh = nullptr;

    // The first parameter is the mesh itself, which the registered name does not list; the others
    // follow that name's parameter list in order.
    void SetArrayForChannelImpl(ScriptObject*, int32_t channel, int32_t format, int32_t dim, ScriptObject* values, int32_t count)
    {
        s_Mesh->sets.push_back({ channel, format, dim, values, count });
    }

    // Returns channelData whatever channel, format or component count is asked for. That lets a
    // test answer a colour request with a Vector3 array and so reach the failing cast.
    ScriptObject* GetAllocArrayFromChannelImpl(ScriptObject*, int32_t, int32_t, int32_t)
    {
        ++s_Mesh->reads;
        return s_Mesh->channelData;
    }

    bool HasChannel(ScriptObject*, int32_t channel)
    {
        for (int32_t present : s_Mesh->channels)
            if (present == channel)
                return true;
        return false;
    }

    // A list's item array is its first field.
    ScriptObject* ExtractArrayFromList(ScriptObject* list)
    {
        // Reads the pointer stored directly after the object header, so it holds only while the
        // item array stays the first field. A null list gives null, which is the values pointer
        // expected when a null list is set.
        return list != nullptr ? *reinterpret_cast<ScriptObject**>(reinterpret_cast<char*>(list) + sizeof(ScriptObject)) : nullptr;
    }

    bool GetCanAccess(ScriptObject*) { return s_Mesh->canAccess; }
    void PrintErrorCantAccessMesh(ScriptObject*, int32_t channel) { s_Mesh->refusals.push_back(channel); }

    // Gives each test a fresh record and a new mesh. Members are initialised before the
    // constructor's body, so on the first test New<Mesh> runs before the doubles are registered
    // and while s_Mesh is still null: constructing a mesh must not depend on a double.
    class MeshChannels : public testing::Test
    {
    protected:
        MeshChannels()
        {
            // The static's initialiser runs once per process, although a fixture is constructed
            // for every test, so the calls are registered a single time.
            static const bool s_Registered = [] {
                RegisterDebugLogBindings();
                // Under their full names, which calls resolve before the
                // short names the start-up registers the mesh module's under.
                RegisterInternalCall("TarvoEngine.Mesh::SetArrayForChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/"
                                     "InternalVertexChannelType,System.Int32,System.Array,System.Int32)",
                    &SetArrayForChannelImpl);
                RegisterInternalCall("TarvoEngine.Mesh::GetAllocArrayFromChannelImpl(TarvoEngine.Mesh/InternalShaderChannel,TarvoEngine.Mesh/"
                                     "InternalVertexChannelType,System.Int32)",
                    &GetAllocArrayFromChannelImpl);
                RegisterInternalCall("TarvoEngine.Mesh::HasChannel(TarvoEngine.Mesh/InternalShaderChannel)", &HasChannel);
                RegisterInternalCall("TarvoEngine.Mesh::ExtractArrayFromList(System.Object)", &ExtractArrayFromList);
                RegisterInternalCall("TarvoEngine.Mesh::get_canAccess()", &GetCanAccess);
                RegisterInternalCall("TarvoEngine.Mesh::PrintErrorCantAccessMesh(TarvoEngine.Mesh/InternalShaderChannel)", &PrintErrorCantAccessMesh);
                return true;
            }();
            (void)s_Registered;
            s_Mesh = &m_Double;
        }
        // Runs before m_Double is destroyed, so s_Mesh does not outlive the record it points to.
        ~MeshChannels() override { s_Mesh = nullptr; }

        // Fills the list through Add, as scripts do, so its item array may be longer than its
        // count.
        template<class T>
        static Ref<List<T>> ListOf(std::initializer_list<T> items)
        {
            Ref<List<T>> list = New<List<T>>();
            for (const T& item : items)
                list->Add(item);
            return list;
        }

        Ref<Mesh> TheMesh() const { return m_Mesh.Get<Mesh>(); }

        // Declared first, so the frame is open before New<Mesh> below runs and closes only after
        // the pin is gone.
        ScriptFrameScope m_Frame;
        MeshDouble m_Double;
        ScriptPin m_Mesh{ New<Mesh>() };
    };

    TEST_F(MeshChannels, ChannelsAndTexCoordSetsOutsideTheirRangesRaise)
    {
        // Indexed by channel number: positions and normals 3, colours 4, the four texture
        // coordinate sets 2, tangents 4.
        const int32_t counts[] = { 3, 3, 4, 2, 2, 2, 2, 4 };
        for (int32_t channel = 0; channel < 8; ++channel)
            EXPECT_EQ(counts[channel], Mesh::DefaultComponentCount(static_cast<Channel>(channel))) << channel;
        // The values just past each end of the range. The enum has a fixed underlying type, so
        // casting them to it is well defined.
        for (int32_t channel : { 8, -1 })
            EXPECT_EQ("System.ArgumentException: Unknown vertex channel: use 0 to 7.",
                RaisedBy([&] { Mesh::DefaultComponentCount(static_cast<Channel>(channel)); })) << channel;
        EXPECT_EQ(Channel::TexCoord3, Mesh::TexCoordChannel(3));
        EXPECT_EQ("System.ArgumentException: Unknown texture coordinate set: use 0 to 3.", RaisedBy([] { Mesh::TexCoordChannel(4); }));
        // A bad channel raises before the mesh is asked anything.
        EXPECT_EQ("System.ArgumentException: Unknown vertex channel: use 0 to 7.",
            RaisedBy([&] { TheMesh()->SetChannelFromList(static_cast<Channel>(9), ListOf<Vector3>({})); }));
        // DefaultComponentCount raises while the arguments of the longer overload are being
        // evaluated, so SetChannelData is never entered.
        EXPECT_TRUE(m_Double.sets.empty());
    }

    TEST_F(MeshChannels, SettingPassesTheItemsAndTheirCountOrZeroForNull)
    {
        const Ref<List<Vector3>> normals = ListOf<Vector3>({ Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1) });
        const Ref<Array<Color>> colours = Array<Color>::New(2);
        TheMesh()->SetChannelFromList(Channel::Normal, normals);
        // The element type is spelled out because nullptr gives the compiler nothing to deduce it
        // from.
        TheMesh()->SetChannelFromList<Vector3>(Channel::Vertex, nullptr);
        TheMesh()->SetChannelFromArray(Channel::Color, colours);
        TheMesh()->SetChannelFromArray<Color>(Channel::Tangent, nullptr);
        // Set 2 is channel 5, since TexCoord0 is 3. The 3 passed here replaces the default of 2
        // components.
        TheMesh()->SetTexCoordsFromList(2, 3, ListOf<Vector3>({ Vector3(1, 2, 3) }));
        ASSERT_EQ(5u, m_Double.sets.size());
        const SetCall& fromList = m_Double.sets[0];
        EXPECT_EQ(1, fromList.channel);
        EXPECT_EQ(0, fromList.format);
        EXPECT_EQ(3, fromList.dim);
        // The expected pointer comes from the same double the call went through, so this checks
        // that the item array itself is handed on, not the list or a copy.
        EXPECT_EQ(ExtractArrayFromList(normals.GetObject()), fromList.values);
        EXPECT_EQ(3, fromList.count) << "the list's count, not its capacity";
        EXPECT_EQ(nullptr, m_Double.sets[1].values);
        EXPECT_EQ(0, m_Double.sets[1].count);
        EXPECT_EQ(colours.GetObject(), m_Double.sets[2].values);
        EXPECT_EQ(4, m_Double.sets[2].dim);
        EXPECT_EQ(2, m_Double.sets[2].count);
        EXPECT_EQ(0, m_Double.sets[3].count);
        EXPECT_EQ(5, m_Double.sets[4].channel);
        EXPECT_EQ(3, m_Double.sets[4].dim) << "the caller's component count";
        EXPECT_EQ(1, m_Double.sets[4].count);
        EXPECT_TRUE(m_Double.refusals.empty());
    }

    TEST_F(MeshChannels, AnInvalidTexCoordSetIsLoggedAndChangesNothing)
    {
        for (int32_t uvIndex : { 4, -1 })
        {
            // A new capture for each index, so the message logged for 4 cannot satisfy the check
            // for -1.
            LogCapture log;
            TheMesh()->SetTexCoordsFromList(uvIndex, 2, ListOf<Vector2>({ Vector2(1, 2) }));
            EXPECT_TRUE(log.ExpectMessage("The texture coordinate set index is invalid: use 0 to 3.", kLogTypeError)) << uvIndex;
        }
        EXPECT_TRUE(m_Double.sets.empty());
        EXPECT_TRUE(m_Double.refusals.empty());
    }

    TEST_F(MeshChannels, AMeshScriptsMayNotTouchRefusesThroughTheEngineAndReadsEmpty)
    {
        m_Double.canAccess = false;
        // The channel is present and has data, so only the access flag can explain the empty
        // result.
        m_Double.channels = { 0 };
        m_Double.channelData = Array<Vector3>::New(4).GetObject();
        TheMesh()->SetChannelFromList(Channel::Vertex, ListOf<Vector3>({ Vector3(1, 2, 3) }));
        const Ref<Array<Vector3>> read = TheMesh()->GetAllocArrayFromChannel<Vector3>(Channel::Vertex);
        ASSERT_FALSE(read.IsNull());
        EXPECT_EQ(0, read->GetLength());
        // One refusal from the write and one from the read, both for channel 0.
        EXPECT_EQ((std::vector<int32_t>{ 0, 0 }), m_Double.refusals);
        EXPECT_TRUE(m_Double.sets.empty());
        EXPECT_EQ(0, m_Double.reads);
    }

    TEST_F(MeshChannels, ReadingGivesTheChannelsArrayAnEmptyOneWhenMissingAndRaisesForAnotherElementType)
    {
        const Ref<Array<Vector3>> positions = Array<Vector3>::New(3);
        // Data is ready while no channel is listed, so an empty result shows that HasChannel was
        // asked first.
        m_Double.channelData = positions.GetObject();
        const Ref<Array<Vector3>> missing = TheMesh()->GetAllocArrayFromChannel<Vector3>(Channel::Vertex);
        ASSERT_FALSE(missing.IsNull());
        EXPECT_EQ(0, missing->GetLength());
        EXPECT_EQ(0, m_Double.reads) << "a missing channel is never read";

        // Channel 0 now returns the very array object supplied. Channel 2 is present too, but the
        // data is still a Vector3 array, so asking for Color fails in the cast.
        m_Double.channels = { 0, 2 };
        EXPECT_EQ(positions.GetObject(), TheMesh()->GetAllocArrayFromChannel<Vector3>(Channel::Vertex).GetObject());
        EXPECT_EQ("System.InvalidCastException: Specified cast is not valid.", RaisedBy([&] { TheMesh()->GetAllocArrayFromChannel<Color>(Channel::Color); }));
        m_Double.channelData = nullptr;
        // With the channel present, a null answer passes through the cast as null; the empty array
        // stands in only for a missing or refused channel.
        EXPECT_TRUE(TheMesh()->GetAllocArrayFromChannel<Color>(Channel::Color, Format::Float, 4).IsNull()) << "null stays null";
        EXPECT_TRUE(m_Double.refusals.empty());
    }
}
