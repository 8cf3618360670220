#include <cstring>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/MetadataTestClasses.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

using namespace MetadataFixture;

namespace
{
    class ScriptMetadataTest : public ScriptRuntimeTest
    {
    protected:
        void SetUp() override
        {
            ScriptRuntimeTest::SetUp();
            ASSERT_EQ(0, EnsureRegistered());
        }

        static const ScriptImage* Image() { return ScriptImages::Find(kImage); }
    };

    template<class T>
    int32_t OffsetInObject(const Ref<T>& object, const void* member)
    {
        return static_cast<int32_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(object.GetObject()));
    }


    const ScriptClass* PoolOfUnits() { return Pool<Ref<Unit>>::StaticClass(); }
    const ScriptClass* FactionClass() { return ScriptTypeTraits<Faction>::Class(); }

    class Unregistered : public ScriptObject
    {
        TARVO_CLASS_NAMED(Unregistered, ScriptObject, "Unregistered", "", "")
    };

    class Orphan : public Unregistered
    {
        TARVO_CLASS_NAMED(Orphan, Unregistered, "Orphan", "", "")
    };

    class Backwards : public ScriptObject
    {
        TARVO_CLASS_NAMED(Backwards, ScriptObject, "Backwards", "", "")
    public:
        int32_t first = 0;
        int32_t second = 0;
    };

    class Misplaced : public IDamageable, public ScriptObject
    {
        TARVO_CLASS_NAMED(Misplaced, ScriptObject, "Misplaced", "", "", IDamageable)
    public:
        void TakeDamage(int32_t) override {}
    };
}

TEST_F(ScriptMetadataTest, ImagesAreFoundByFileOrAssemblyNameAndCarryTheirDisplayName)
{
    ASSERT_NE(nullptr, Image());
    EXPECT_EQ(Image(), ScriptImages::Find("MetadataTests"));
    EXPECT_EQ(nullptr, ScriptImages::Find("MetadataTests.so"));
    EXPECT_STREQ("MetadataTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", Image()->GetDisplayName());
    EXPECT_EQ(ScriptImages::GetCorlib(), ScriptImages::GetAll()[0]);
    EXPECT_STREQ("mscorlib.dll", ScriptImages::GetCorlib()->GetFileName());
}

TEST_F(ScriptMetadataTest, ClassesAreFoundByNamespaceNameAndNestedPath)
{
    struct Case
    {
        const ScriptImage* image;
        const char* nameSpace;
        const char* name;
        const ScriptClass* expected;
    } cases[] = {
        { Image(), "Game", "Unit", Unit::StaticClass() },
        { Image(), "Game", "Unit/Squad", Unit::Squad::StaticClass() },
        { Image(), "Game", "Unit/Platoon", nullptr },
        { Image(), "Game", "Squad", nullptr }, // nested classes are not top-level
        { Image(), "", "Unit", nullptr },
        { Image(), "Game", "unit", nullptr },
        { Image(), "Game", "Faction", FactionClass() },
        { Image(), "Game", "Waypoint", Waypoint::StaticClass() },
        { Image(), "Game", "Pool`1", PoolOfUnits()->metadata->genericDefinition },
        { ScriptImages::GetCorlib(), "System", "String", String::StaticClass() },
        { ScriptImages::GetCorlib(), "System", "Int32", GetPrimitiveClass<int32_t>() },
        { ScriptImages::GetCorlib(), "Game", "Unit", nullptr },
        { nullptr, "Game", "Unit", nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ScriptLookup::FindClass(c.image, c.nameSpace, c.name)) << c.nameSpace << "." << c.name;
    EXPECT_EQ(Unit::StaticClass(), ScriptLookup::GetDeclaringClass(Unit::Squad::StaticClass()));
    EXPECT_EQ(Unit::Squad::StaticClass(), ScriptLookup::FindNestedClass(Unit::StaticClass(), "Squad"));
}

TEST_F(ScriptMetadataTest, SubclassTestCountsInterfacesOnlyWhenAsked)
{
    struct Case
    {
        const ScriptClass* klass;
        const ScriptClass* other;
        bool subclass;
        bool hasParent;
    } cases[] = {
        { Turret::StaticClass(), Unit::StaticClass(), true, true },
        { Turret::StaticClass(), Turret::StaticClass(), true, true },
        { Turret::StaticClass(), ScriptObject::StaticClass(), true, true },
        { Turret::StaticClass(), IDamageable::StaticClass(), true, false },
        { Unit::StaticClass(), Turret::StaticClass(), false, false },
        { Waypoint::StaticClass(), GetValueTypeClass(), true, true },
        { FactionClass(), GetEnumClass(), true, true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.subclass, c.klass->IsSubclassOf(c.other, true)) << c.klass->name << " / " << c.other->name;
        EXPECT_EQ(c.hasParent, ScriptLookup::HasParent(c.klass, c.other)) << c.klass->name << " / " << c.other->name;
    }
}

// The test made once for many classes (component searches) answers as
// IsSubclassOf without interfaces, also where a hierarchy is deeper than the
// ancestor display, for arrays and for interfaces.
TEST_F(ScriptMetadataTest, ARepeatedSubclassTestAnswersAsIsSubclassOf)
{
    // Ten levels below Unit: the lower ones have no display.
    std::vector<const ScriptClass*> deep{ Unit::StaticClass() };
    for (int i = 0; i < 10; ++i)
        deep.push_back(NewScriptClass("Deep", "Game", "", deep.back(), 0));
    std::vector<const ScriptClass*> classes = deep;
    for (const ScriptClass* klass : { Turret::StaticClass(), ScriptObject::StaticClass(), IDamageable::StaticClass(), Waypoint::StaticClass(),
             GetValueTypeClass(), Unit::StaticClass()->GetArrayClass(), Turret::StaticClass()->GetArrayClass(), deep.back()->GetArrayClass() })
        classes.push_back(klass);
    for (const ScriptClass* other : classes)
    {
        const ScriptSubclassTest test(other);
        for (const ScriptClass* klass : classes)
            EXPECT_EQ(klass->IsSubclassOf(other, false), test.Matches(klass)) << klass->name << " / " << other->name;
    }
    // Either side past the display.
    EXPECT_TRUE(ScriptSubclassTest(deep[9]).Matches(deep[10]));
    EXPECT_TRUE(ScriptSubclassTest(deep[2]).Matches(deep[10]));
    EXPECT_FALSE(ScriptSubclassTest(deep[10]).Matches(deep[9]));
    EXPECT_TRUE(ScriptSubclassTest(Unit::StaticClass()->GetArrayClass()).Matches(Turret::StaticClass()->GetArrayClass())) << "array covariance";
    EXPECT_FALSE(ScriptSubclassTest(nullptr).Matches(Unit::StaticClass()));
}

TEST_F(ScriptMetadataTest, KindsFlagsTypeCodesAndSizes)
{
    struct Case
    {
        const ScriptClass* klass;
        ScriptClassKind kind;
        uint32_t typeAttributes;
        ScriptElementType typeCode;
        int32_t size; // 0: not checked
    } cases[] = {
        { Unit::StaticClass(), kScriptKindClass, kTypeSerializable, kElementTypeClass, static_cast<int32_t>(sizeof(Unit)) },
        { IDamageable::StaticClass(), kScriptKindInterface, kTypeInterface | kTypeAbstract, kElementTypeClass, 0 },
        { Waypoint::StaticClass(), kScriptKindValueType, kTypeSealed | kTypeSerializable, kElementTypeValueType, static_cast<int32_t>(sizeof(Waypoint) + 16) },
        { FactionClass(), kScriptKindEnum, kTypeSealed, kElementTypeValueType, 17 },
        { PoolOfUnits(), kScriptKindGenericInstance, kTypeSerializable, kElementTypeGenericInstance, static_cast<int32_t>(sizeof(Pool<Ref<Unit>>)) },
        { PoolOfUnits()->metadata->genericDefinition, kScriptKindGenericDefinition, kTypeSerializable, kElementTypeClass, 0 },
        { GetVoidClass(), kScriptKindValueType, kTypeSealed, kElementTypeVoid, 0 },
        { GetPrimitiveClass<bool>(), kScriptKindValueType, kTypeSealed, kElementTypeBoolean, 17 },
        { GetPrimitiveClass<char16_t>(), kScriptKindValueType, kTypeSealed, kElementTypeChar, 18 },
        { GetPrimitiveClass<int32_t>(), kScriptKindValueType, kTypeSealed, kElementTypeI4, 20 },
        { GetPrimitiveClass<uint64_t>(), kScriptKindValueType, kTypeSealed, kElementTypeU8, 24 },
        { GetPrimitiveClass<double>(), kScriptKindValueType, kTypeSealed, kElementTypeR8, 24 },
        { String::StaticClass(), kScriptKindClass, 0, kElementTypeString, 0 },
        { ScriptObject::StaticClass(), kScriptKindClass, 0, kElementTypeObject, 16 },
        { ScriptIntPtr::StaticClass(), kScriptKindValueType, kTypeSealed, kElementTypeIntPtr, 24 },
        { Unit::StaticClass()->GetArrayClass(), kScriptKindArray, kTypeSealed | kTypeSerializable, kElementTypeSZArray, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass->name);
        EXPECT_EQ(c.kind, ScriptLookup::GetKind(c.klass));
        EXPECT_EQ(c.typeAttributes, ScriptLookup::GetTypeAttributes(c.klass));
        EXPECT_EQ(c.typeCode, ScriptLookup::GetTypeCode(c.klass));
        if (c.size != 0)
        {
            EXPECT_EQ(c.size, c.klass->instanceSize);
        }
    }
    EXPECT_EQ(GetPrimitiveClass<uint8_t>(), ScriptLookup::GetEnumBaseType(FactionClass()));
    EXPECT_EQ(nullptr, ScriptLookup::GetEnumBaseType(Unit::StaticClass()));
    EXPECT_EQ(12, ScriptLookup::GetElementSize(Waypoint::StaticClass()->GetArrayClass()));
    EXPECT_EQ(8, ScriptLookup::GetElementSize(Unit::StaticClass()->GetArrayClass()));
    EXPECT_EQ(0, ScriptLookup::GetElementSize(Unit::StaticClass()));

    const ScriptClassMetadata* faction = GetMetadata(FactionClass());
    ASSERT_EQ(3u, faction->enumValues.size());
    EXPECT_STREQ("Blue", faction->enumValues[2].name);
    EXPECT_EQ(7, faction->enumValues[2].value);
}

TEST_F(ScriptMetadataTest, FieldsKeepDeclarationOrderOffsetsAttributesAndFormerNames)
{
    Ref<Turret> turret = New<Turret>();
    struct Case
    {
        const ScriptClass* klass;
        const char* name;
        const ScriptClass* type;
        int32_t offset;
        uint32_t attributes;
        std::vector<std::string> formerNames;
    } cases[] = {
        { Unit::StaticClass(), "m_Health", GetPrimitiveClass<int32_t>(), OffsetInObject(turret, &turret->m_Health), kFieldPublic, {} },
        { Unit::StaticClass(), "m_Name", String::StaticClass(), OffsetInObject(turret, &turret->m_Name), kFieldPrivate, {} },
        { Unit::StaticClass(), "m_Faction", FactionClass(), OffsetInObject(turret, &turret->m_Faction), kFieldPublic | kFieldNotSerialized, {} },
        { Unit::StaticClass(), "m_Home", Waypoint::StaticClass(), OffsetInObject(turret, &turret->m_Home), kFieldPublic, {} },
        { Unit::StaticClass(), "s_Count", GetPrimitiveClass<int32_t>(), -1, kFieldPublic | kFieldStatic, {} },
        { Turret::StaticClass(), "fireRate", GetPrimitiveClass<float>(), OffsetInObject(turret, &turret->fireRate), kFieldPublic, {} },
        { Turret::StaticClass(), "muzzle", Unit::StaticClass(), OffsetInObject(turret, &turret->muzzle), kFieldPrivate, { "gun", "barrel" } },
        { Waypoint::StaticClass(), "weight", GetPrimitiveClass<int32_t>(), 16 + static_cast<int32_t>(offsetof(Waypoint, weight)), kFieldPublic, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ScriptFieldInfo* field = ScriptLookup::FindField(c.klass, c.name);
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(c.klass, field->declaringClass);
        EXPECT_EQ(c.type, field->type);
        EXPECT_EQ(c.offset, field->offset);
        EXPECT_EQ(c.attributes, field->attributes);
        ASSERT_EQ(c.formerNames.size(), field->formerNames.size());
        for (size_t i = 0; i < c.formerNames.size(); ++i)
            EXPECT_EQ(c.formerNames[i], field->formerNames[i]);
    }
    EXPECT_EQ(&Unit::s_Count, ScriptLookup::FindField(Unit::StaticClass(), "s_Count")->staticAddress);
    // Own fields only, in declaration order.
    const ScriptClassMetadata* unit = GetMetadata(Unit::StaticClass());
    std::vector<std::string> names;
    for (const ScriptFieldInfo* field : unit->fields)
        names.push_back(field->name);
    EXPECT_EQ((std::vector<std::string>{ "m_Health", "m_Name", "m_Faction", "m_Home", "s_Count" }), names);
    EXPECT_EQ(nullptr, ScriptLookup::FindField(Turret::StaticClass(), "m_Health"));

    // Attribute objects are made once and carry their argument.
    const ScriptFieldInfo* muzzle = ScriptLookup::FindField(Turret::StaticClass(), "muzzle");
    ASSERT_EQ(3u, muzzle->customAttributes.size());
    EXPECT_EQ(SerializeFieldAttribute::StaticClass(), GetScriptAttributeObject(*muzzle->customAttributes[0])->GetClass());
    ScriptObject* former = GetScriptAttributeObject(*muzzle->customAttributes[1]);
    EXPECT_EQ(former, GetScriptAttributeObject(*muzzle->customAttributes[1]));
    EXPECT_EQ("gun", ScriptText(static_cast<FormerlySerializedAsAttribute*>(former)->get_oldName()));
}

TEST_F(ScriptMetadataTest, MethodsKeepDeclarationOrderAndSignatures)
{
    const ScriptClass* int32Class = GetPrimitiveClass<int32_t>();
    struct Case
    {
        const char* name;
        const ScriptClass* returnType;
        std::vector<ScriptParameterInfo> parameters;
        uint32_t attributes;
    } cases[] = {
        { "TakeDamage", GetVoidClass(), { { int32Class, false } }, kMethodPublic },
        { "get_Health", int32Class, {}, kMethodPublic },
        { "Move", GetVoidClass(), { { Waypoint::StaticClass(), false }, { GetPrimitiveClass<float>(), false } }, kMethodPublic },
        { "Move", GetVoidClass(), { { int32Class, false }, { int32Class, false } }, kMethodPublic },
        { "TryGetName", GetPrimitiveClass<bool>(), { { String::StaticClass(), true } }, kMethodPublic },
        { "CountUnits", int32Class, {}, kMethodPublic | kMethodStatic },
        { "Heal", GetVoidClass(), {}, kMethodPrivate },
        { "Absorb", int32Class, { { int32Class, false } }, kMethodPrivate },
    };
    const ScriptClassMetadata* unit = GetMetadata(Unit::StaticClass());
    ASSERT_EQ(std::size(cases), unit->methods.size());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const ScriptMethodInfo* method = unit->methods[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.name, method->name);
        EXPECT_EQ(Unit::StaticClass(), method->declaringClass);
        EXPECT_EQ(c.returnType, method->returnType);
        EXPECT_EQ(c.attributes, method->attributes);
        ASSERT_EQ(c.parameters.size(), static_cast<size_t>(method->GetParameterCount()));
        for (size_t p = 0; p < c.parameters.size(); ++p)
        {
            EXPECT_EQ(c.parameters[p].type, method->parameters[p].type);
            EXPECT_EQ(c.parameters[p].byRef, method->parameters[p].byRef);
        }
    }
}

TEST_F(ScriptMetadataTest, MethodLookupByNameCountFlagsTypesAndOverride)
{
    const ScriptClass* unit = Unit::StaticClass();
    const ScriptClassMetadata* metadata = GetMetadata(unit);
    const ScriptClass* twoInts[] = { GetPrimitiveClass<int32_t>(), GetPrimitiveClass<int32_t>() };
    struct Case
    {
        const char* what;
        const ScriptMethodInfo* found;
        const ScriptMethodInfo* expected;
    } cases[] = {
        { "any count takes the first", ScriptLookup::FindMethod(unit, "Move", -1), metadata->methods[2] },
        { "by count", ScriptLookup::FindMethod(unit, "TakeDamage", 1), metadata->methods[0] },
        { "wrong count", ScriptLookup::FindMethod(unit, "TakeDamage", 0), nullptr },
        { "exact case", ScriptLookup::FindMethod(unit, "takedamage", -1), nullptr },
        { "flag 1 rejects static", ScriptLookup::FindMethod(unit, "CountUnits", -1, 1), nullptr },
        { "flag 2 rejects instance", ScriptLookup::FindMethod(unit, "get_Health", -1, 2), nullptr },
        { "flag 4 rejects parameters", ScriptLookup::FindMethod(unit, "TakeDamage", -1, 4), nullptr },
        { "own methods only", ScriptLookup::FindOwnMethod(Turret::StaticClass(), "get_Health", -1), nullptr },
        { "through the class chain", ScriptLookup::FindMethod(Turret::StaticClass(), "get_Health", -1), metadata->methods[1] },
        { "by parameter types", ScriptLookup::FindMethodWithParameters(Turret::StaticClass(), "Move", twoInts, 2), metadata->methods[3] },
        { "override for a subclass", ScriptLookup::FindOverride(Turret::StaticClass(), metadata->methods[0]),
            ScriptLookup::FindMethod(Turret::StaticClass(), "TakeDamage", 1) },
        { "interface method's implementation", ScriptLookup::FindOverride(unit, ScriptLookup::FindMethod(IDamageable::StaticClass(), "TakeDamage", 1)),
            metadata->methods[0] },
        { "not overridden", ScriptLookup::FindOverride(Turret::StaticClass(), metadata->methods[1]), metadata->methods[1] },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.found) << c.what;
    EXPECT_NE(nullptr, cases[10].expected);
}

TEST_F(ScriptMetadataTest, GenericInstancesRegisterLazilyWithTheirArguments)
{
    const ScriptClassMetadata* pool = GetMetadata(PoolOfUnits());
    ASSERT_NE(nullptr, pool);
    EXPECT_STREQ("Pool`1", PoolOfUnits()->name);
    ASSERT_EQ(1u, pool->genericArguments.size());
    EXPECT_EQ(Unit::StaticClass(), pool->genericArguments[0]);
    EXPECT_EQ(1, GetMetadata(pool->genericDefinition)->genericArity);
    EXPECT_NE(nullptr, ScriptLookup::FindMethod(PoolOfUnits(), "get_Count", 0));
    EXPECT_EQ(sizeof(ScriptObject), static_cast<size_t>(ScriptLookup::FindField(PoolOfUnits(), "m_Items")->offset));
}

TEST_F(ScriptMetadataTest, RefusalsAreStartupErrorsNamingTheClass)
{
    LogCapture capture;
    ScriptRegistration r("RefusalTests.dll");
    EXPECT_EQ(nullptr, r.Class<Orphan>("Tests", "Orphan").GetMetadata());
    r.Class<Backwards>("Tests", "Backwards").Field("second", &Backwards::second, kFieldPublic).Field("first", &Backwards::first, kFieldPublic);
    EXPECT_EQ(nullptr, r.Class<Misplaced>("Tests", "Misplaced").GetMetadata());
    r.Class<Backwards>("Tests", "Backwards");
    EXPECT_EQ(4, r.GetErrorCount());
    capture.ExpectMessage("Cannot register script class Tests.Orphan in RefusalTests.dll: its parent class Unregistered is not registered", kLogTypeError);
    capture.ExpectMessage("Cannot register script class Tests.Backwards in RefusalTests.dll: field offsets do not increase in declaration order at field first", kLogTypeError);
    capture.ExpectMessage("Cannot register script class Tests.Misplaced in RefusalTests.dll: the object start is not at its script base class (list the script base first)", kLogTypeError);
    capture.ExpectMessage("Cannot register script class Tests.Backwards in RefusalTests.dll: registered twice", kLogTypeError);
    EXPECT_EQ(nullptr, ScriptLookup::FindClass(r.GetImage().GetClasses().empty() ? nullptr : &r.GetImage(), "Tests", "Orphan"));
}
