/*
 * Converts user info in both directions by recursion: NativeToScriptValue and ScriptToNativeValue
 * choose a conversion by the value's kind or class, and the dictionary and list converters call
 * them again for what they hold. Script objects are read through methods looked up by name, so
 * reading is not tied to one collection class. Null marks a value without a counterpart, and
 * containers leave it out; a key or type that is not accepted raises instead and ends the whole
 * conversion. No state is kept between calls.
 */
#include "Classes/Services/Notifications/UserInfoConversion.h"

#include <cmath>
#include <cstring>
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    // 2001-01-01 00:00 UTC, the platform's reference date, in script ticks.
    constexpr int64_t kReferenceDateTicks = 631139040000000000;
    // A script tick is 100 nanoseconds.
    constexpr double kTicksPerSecond = 10000000.0;

    // Being noreturn lets callers end a branch with it: FindMethod can promise a method that is
    // not null, and NativeToScriptValue needs no return after its switch.
    [[noreturn]] void RaiseInvalidType()
    {
        Scripting::RaiseTarvoException("Invalid key/value type.");
    }

    // The method by its name, or by its explicit interface form.
    const ScriptMethodInfo* FindMethod(ScriptingObjectPtr object, const char* name, const char* explicitName)
    {
        // A class that implements an interface member explicitly carries it under the interface's
        // full name, so the plain name misses it and the second lookup finds it. The result is
        // never null, because a failed search raises.
        const ScriptClass* klass = Scripting::GetObjectClass(object);
        const ScriptMethodInfo* method = Scripting::GetMethodByName(klass, name, -1);
        if (method == nullptr && explicitName != nullptr)
            method = Scripting::GetMethodByName(klass, explicitName, -1);
        if (method == nullptr)
            RaiseInvalidType();
        return method;
    }

    ScriptingObjectPtr Call(ScriptingObjectPtr target, const ScriptMethodInfo* method)
    {
        ScriptInvocation invocation(target, method);
        return invocation.Invoke();
    }

    // A new object of the collection class, constructed.
    ScriptingObjectPtr NewCollection(const ScriptClass* klass)
    {
        ScriptingObjectPtr collection = Scripting::NewObjectOrNull(klass);
        if (collection == nullptr)
            return nullptr;
        // An exception from the constructor is caught here and turned into null, so callers treat
        // a failed construction like a missing class.
        ScriptingObjectPtr exception = nullptr;
        Scripting::RunDefaultConstructor(collection, &exception);
        return exception == nullptr ? collection : nullptr;
    }

    void AddToList(ScriptingObjectPtr list, ScriptingObjectPtr element)
    {
        ScriptInvocation add(list, "Add");
        add.AddObject(element);
        add.Invoke();
    }

    // The box is filled from the address of value, so T must have the size of the class's own
    // value: int32_t for Int32, uint8_t for Byte. Callers name T explicitly to keep the two in
    // step.
    template<class T>
    ScriptingObjectPtr BoxOf(const ScriptClass* klass, T value)
    {
        return Scripting::BoxValue(klass, &value);
    }

    // Reads sizeof(T) bytes from the box without checking its class, so the caller must have
    // compared the class first.
    template<class T>
    T UnboxAs(ScriptingObjectPtr box)
    {
        T value;
        memcpy(&value, Scripting::UnboxValue(box), sizeof(T));
        return value;
    }

    // Seconds since the reference date as ticks; beyond the dates' range
    // they stop at its ends, which the date's constructor refuses.
    int64_t TicksOf(double seconds)
    {
        // The limit keeps the cast and the sum below within 64 bits: 4e18 plus the reference ticks
        // is about 4.63e18, under the maximum of about 9.22e18.
        constexpr double kLimit = 4e18;
        const double offset = std::trunc(seconds * kTicksPerSecond);
        // Written as a negated comparison so that NaN, for which every comparison is false, also
        // ends here with -1.
        if (!(offset > -kLimit))
            return -1;
        if (!(offset < kLimit))
            return INT64_MAX;
        // For 1.5 seconds the offset is 15000000, which gives 631139040015000000 ticks. The
        // truncation above has already dropped any part smaller than a tick.
        return int64_t(offset) + kReferenceDateTicks;
    }

    ScriptingObjectPtr NewDateTime(double seconds)
    {
        const ScriptClass* dateTime = GetCorlibScriptClasses().dateTime;
        // DateTime is a value type, so its constructor runs on this local storage instead of on an
        // object, and the box is made from the storage afterwards. Without the class the result is
        // null.
        uint64_t data = 0;
        ScriptInvocation construct(static_cast<void*>(&data), dateTime != nullptr ? Scripting::GetMethodByName(dateTime, ".ctor", 1) : nullptr);
        construct.AddInt64(TicksOf(seconds));
        construct.Invoke();
        return dateTime != nullptr ? Scripting::BoxValue(dateTime, &data) : nullptr;
    }

    ScriptingObjectPtr NativeToScriptNumber(const HostPlistValue& number)
    {
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        // The type code must be exactly one character; an empty or longer one has no script
        // counterpart.
        if (number.numberCode.size() != 1)
            return nullptr;
        switch (number.numberCode[0])
        {
            // 'c' becomes a Boolean, not a small integer, and any value other than 0 gives true.
            case 'c': return BoxOf<bool>(corlib.boolean, number.integer != 0);
            case 'd': return BoxOf<double>(corlib.doubleClass, number.real);
            case 'f': return BoxOf<float>(corlib.single, float(number.real));
            case 'i': return BoxOf<int32_t>(corlib.int32, int32_t(number.integer));
            case 'q': return BoxOf<int64_t>(corlib.int64, number.integer);
            default: return nullptr;
        }
    }

    // Calls step with the object's enumerator after each move that found
    // an item.
    template<class Step>
    void Enumerate(ScriptingObjectPtr enumerable, Step step)
    {
        // A null enumerator counts as an empty collection, so step is not called at all.
        ScriptingObjectPtr enumerator = Call(enumerable, FindMethod(enumerable, "GetEnumerator", nullptr));
        if (enumerator == nullptr)
            return;
        // One invocation serves every move, so MoveNext is looked up once per collection.
        ScriptInvocation moveNext(enumerator, FindMethod(enumerator, "MoveNext", nullptr));
        while (moveNext.InvokeBool())
            step(enumerator);
    }

    template<class Visit>
    void EnumerateElements(ScriptingObjectPtr list, Visit visit)
    {
        const ScriptMethodInfo* current = nullptr;
        Enumerate(list, [&](ScriptingObjectPtr enumerator) {
            // The getter is looked up at the first item and reused for the rest, since they all
            // come from the same enumerator. An empty list never needs it.
            if (current == nullptr)
                current = FindMethod(enumerator, "get_Current", "System.Collections.IEnumerator.get_Current");
            visit(Call(enumerator, current));
        });
    }

    HostPlistValue ScriptToNativeList(ScriptingObjectPtr list)
    {
        const ScriptClass* byteClass = GetCorlibScriptClasses().byte;
        ScriptInvocation count(list, FindMethod(list, "get_Count", "System.Collections.Generic.ICollection`1.get_Count"));
        ScriptingObjectPtr first = nullptr;
        // Item 0 is fetched only when the list has one, because indexing an empty list throws. An
        // empty list therefore has no first element and becomes an empty array, not data.
        if (count.InvokeInt() > 0)
        {
            ScriptInvocation item(list, FindMethod(list, "get_Item", "System.Collections.Generic.IList`1.get_Item"));
            item.AddInt(0);
            first = item.Invoke();
        }
        // The first element decides for the whole list. Bytes 1 and 2 become two bytes of data,
        // while Byte 1 followed by Int32 2 raises. Int32 1 followed by Byte 2 raises as well,
        // through the array path, because ScriptToNativeValue accepts no single Byte.
        if (first != nullptr && Scripting::GetObjectClass(first) == byteClass)
        {
            HostPlistValue data = HostPlistValue::Data(nullptr, 0);
            EnumerateElements(list, [&](ScriptingObjectPtr element) {
                if (element == nullptr || Scripting::GetObjectClass(element) != byteClass)
                    RaiseInvalidType();
                data.data.push_back(UnboxAs<uint8_t>(element));
            });
            return data;
        }
        HostPlistValue array = HostPlistValue::Array();
        EnumerateElements(list, [&](ScriptingObjectPtr element) {
            HostPlistValue converted;
            // Null elements are left out, so the array can be shorter than the list and later
            // elements move up.
            if (ScriptToNativeValue(element, converted))
                array.Append(converted);
        });
        return array;
    }

    HostPlistValue ScriptToNativeDate(ScriptingObjectPtr date)
    {
        const ScriptClass* dateTime = GetCorlibScriptClasses().dateTime;
        // The reference date is in UTC, so a local time has to be converted first or the result
        // would be off by the zone's offset. The unboxed address is the target because these are
        // methods of a value type.
        ScriptInvocation universal(Scripting::UnboxValue(date), Scripting::GetMethodByName(dateTime, "ToUniversalTime", 0));
        ScriptingObjectPtr utc = universal.Invoke();
        int64_t ticks = 0;
        if (utc != nullptr)
        {
            ScriptInvocation getTicks(Scripting::UnboxValue(utc), Scripting::GetMethodByName(dateTime, "get_Ticks", 0));
            if (ScriptingObjectPtr boxed = getTicks.Invoke())
                ticks = UnboxAs<int64_t>(boxed);
        }
        // The subtraction is done on integers before the change to double. Ticks near 6.3e17 are
        // beyond the 2^53 up to which a double holds every integer, so converting first would lose
        // precision. 631139040015000000 ticks give 1.5 seconds.
        return HostPlistValue::Date(double(ticks - kReferenceDateTicks) / kTicksPerSecond);
    }
}

ScriptingObjectPtr NativeToScriptDictionary(const HostPlistValue& dictionary)
{
    ScriptingObjectPtr table = NewCollection(GetCorlibScriptClasses().hashtable);
    if (table == nullptr)
        return nullptr;
    for (const HostPlistEntry& entry : dictionary.entries)
    {
        // A key that is not a string raises and gives up the whole table, while a value that
        // converts to null costs only its own pair.
        if (entry.key.kind != kHostPlistString)
            RaiseInvalidType();
        ScriptingObjectPtr key = Scripting::NewStringWithLength(entry.key.text.c_str(), entry.key.text.size());
        ScriptingObjectPtr value = NativeToScriptValue(entry.value);
        // Hashtable refuses a null key, so the test has to come before Add.
        if (key == nullptr || value == nullptr)
            continue;
        ScriptInvocation add(table, "Add");
        add.AddObject(key);
        add.AddObject(value);
        add.Invoke();
    }
    return table;
}

ScriptingObjectPtr NativeToScriptValue(const HostPlistValue& value)
{
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    switch (value.kind)
    {
        case kHostPlistDictionary: return NativeToScriptDictionary(value);
        case kHostPlistArray:
        {
            ScriptingObjectPtr list = NewCollection(corlib.arrayList);
            for (const HostPlistValue& element : value.elements)
            {
                // Elements are converted even when no list could be made, so an invalid one still
                // raises; the result is then null.
                ScriptingObjectPtr converted = NativeToScriptValue(element);
                if (list != nullptr && converted != nullptr)
                    AddToList(list, converted);
            }
            return list;
        }
        case kHostPlistString: return Scripting::NewStringWithLength(value.text.c_str(), value.text.size());
        case kHostPlistData:
        {
            ScriptingObjectPtr list = NewCollection(corlib.arrayList);
            for (uint8_t byte : value.data)
            {
                if (list != nullptr)
                    AddToList(list, BoxOf<uint8_t>(corlib.byte, byte));
            }
            return list;
        }
        case kHostPlistDate: return NewDateTime(value.seconds);
        case kHostPlistNumber: return NativeToScriptNumber(value);
    }
    RaiseInvalidType();
}

HostPlistValue ScriptToNativeDictionary(ScriptingObjectPtr dictionary)
{
    HostPlistValue result = HostPlistValue::Dictionary();
    if (dictionary == nullptr)
        return result;
    const ScriptClass* stringClass = GetCorlibScriptClasses().string;
    const ScriptMethodInfo* getKey = nullptr;
    const ScriptMethodInfo* getValue = nullptr;
    Enumerate(dictionary, [&](ScriptingObjectPtr enumerator) {
        // Looked up at the first pair, when the enumerator is at hand, then reused. The generic
        // Dictionary's enumerator has Key and Value only as explicit members, which the interface
        // names find.
        if (getKey == nullptr)
        {
            getKey = FindMethod(enumerator, "get_Key", "System.Collections.IDictionaryEnumerator.get_Key");
            getValue = FindMethod(enumerator, "get_Value", "System.Collections.IDictionaryEnumerator.get_Value");
        }
        ScriptingObjectPtr key = Call(enumerator, getKey);
        if (key == nullptr || Scripting::GetObjectClass(key) != stringClass)
            RaiseInvalidType();
        HostPlistValue value;
        // A null value makes the conversion return false, and the pair is left out instead of
        // being stored empty.
        if (ScriptToNativeValue(Call(enumerator, getValue), value))
            result.Set(HostPlistValue::String(Scripting::StringToUTF8(key).c_str()), value);
    });
    return result;
}

bool ScriptToNativeValue(ScriptingObjectPtr value, HostPlistValue& result)
{
    if (value == nullptr)
        return false;
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    const ScriptClass* klass = Scripting::GetObjectClass(value);
    // Collections are matched by interface, and before the rest; an object that is both a
    // dictionary and a list is read as a dictionary. The other types need the exact class, so an
    // enum does not pass as its Int32 and raises.
    if (Scripting::IsSubclassOf(klass, corlib.iDictionary))
        result = ScriptToNativeDictionary(value);
    else if (Scripting::IsSubclassOf(klass, corlib.iList))
        result = ScriptToNativeList(value);
    else if (klass == corlib.string)
        result = HostPlistValue::String(Scripting::StringToUTF8(value).c_str());
    else if (klass == corlib.dateTime)
        result = ScriptToNativeDate(value);
    else if (klass == corlib.int32)
        result = HostPlistValue::Int32(UnboxAs<int32_t>(value));
    else if (klass == corlib.int64)
        result = HostPlistValue::Int64(UnboxAs<int64_t>(value));
    else if (klass == corlib.single)
        result = HostPlistValue::Float(UnboxAs<float>(value));
    else if (klass == corlib.doubleClass)
        result = HostPlistValue::Double(UnboxAs<double>(value));
    else if (klass == corlib.boolean)
        result = HostPlistValue::Boolean(UnboxAs<bool>(value));
    else
        RaiseInvalidType();
    return true;
}
