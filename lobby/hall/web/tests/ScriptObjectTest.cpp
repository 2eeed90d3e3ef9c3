// window.external: the lobby's script object and the one that knows no name.
#include "ComTestSupport.h"

#include <oleauto.h>

#include "hall/web/HostScriptObject.h"

namespace {

DISPID IdOf(IDispatch& object, const wchar_t* name, HRESULT* result = nullptr)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    const HRESULT got = object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (result)
        *result = got;
    return id;
}

// Invokes the id with the flags; the result's type and text.
struct stInvoked
{
    HRESULT result;
    VARTYPE type;
    std::wstring text;
};

stInvoked InvokeOf(IDispatch& object, DISPID id, WORD flags)
{
    DISPPARAMS none = {};
    VARIANT value;
    ::VariantInit(&value);
    stInvoked invoked{object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, &value, nullptr, nullptr),
                      value.vt, L""};
    if (value.vt == VT_BSTR)
        invoked.text = value.bstrVal;
    ::VariantClear(&value);
    return invoked;
}

}  // namespace

class ScriptObject : public ComTest
{
};

TEST_F(ScriptObject, KnowsOneNameWhateverItsWidth)
{
    CHostScriptObject script;
    const struct {
        const wchar_t* name;
        DISPID id;
        HRESULT result;
    } cases[] = {
        {L"rynrwf", 12345, S_OK},
        {L"ｒｙｎｒｗｆ", 12345, S_OK},  // full-width letters
        {L"rynrwf2", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"Glkzul", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
        {L"", DISPID_UNKNOWN, DISP_E_UNKNOWNNAME},
    };
    for (const auto& each : cases) {
        HRESULT result = E_FAIL;
        EXPECT_EQ(each.id, IdOf(script, each.name, &result)) << static_cast<int>(each.name[0]);
        EXPECT_EQ(each.result, result);
    }

    // One unknown name among several fails the call; the known one keeps its id.
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"other"), const_cast<LPOLESTR>(L"rynrwf")};
    DISPID ids[2] = {};
    EXPECT_EQ(DISP_E_UNKNOWNNAME, script.GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids));
    EXPECT_EQ(DISPID_UNKNOWN, ids[0]);
    EXPECT_EQ(12345, ids[1]);
}

TEST_F(ScriptObject, ReadingThePropertyGivesTheAnswer)
{
    CHostScriptObject script;
    const stInvoked read = InvokeOf(script, 12345, DISPATCH_PROPERTYGET);
    EXPECT_EQ(S_OK, read.result);
    EXPECT_EQ(VT_BSTR, read.type);
    EXPECT_EQ(L"Glkzul", read.text);

    // As script reads a property: both flags at once.
    EXPECT_EQ(L"Glkzul", InvokeOf(script, 12345, DISPATCH_PROPERTYGET | DISPATCH_METHOD).text);

    // Called as a method, or asked for what it does not have: S_OK, no value.
    const stInvoked called = InvokeOf(script, 12345, DISPATCH_METHOD);
    EXPECT_EQ(S_OK, called.result);
    EXPECT_EQ(VT_EMPTY, called.type);
    EXPECT_EQ(S_OK, InvokeOf(script, 7, DISPATCH_PROPERTYGET).result);
    EXPECT_EQ(VT_EMPTY, InvokeOf(script, 7, DISPATCH_PROPERTYGET).type);
    DISPPARAMS none = {};
    EXPECT_EQ(S_OK, script.Invoke(12345, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr));
}

TEST_F(ScriptObject, TheAnswerIsASetting)
{
    CHostScriptObject script("门户应答");
    EXPECT_EQ(L"门户应答", InvokeOf(script, 12345, DISPATCH_PROPERTYGET).text);
}

TEST_F(ScriptObject, NamelessObjectKnowsNothing)
{
    CNamelessScriptObject nameless;
    HRESULT result = S_OK;
    EXPECT_EQ(DISPID_UNKNOWN, IdOf(nameless, L"rynrwf", &result));
    EXPECT_EQ(DISP_E_UNKNOWNNAME, result);
    const stInvoked read = InvokeOf(nameless, 12345, DISPATCH_PROPERTYGET);
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, read.result);
    EXPECT_EQ(VT_EMPTY, read.type);
}

TEST_F(ScriptObject, InterfacesAndCountsOfAnObjectThatIsNeverFreed)
{
    CHostScriptObject script;
    IUnknown* unknown = nullptr;
    IDispatch* dispatch = nullptr;
    void* other = reinterpret_cast<void*>(1);
    ASSERT_EQ(S_OK, script.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    ASSERT_EQ(S_OK, script.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    EXPECT_EQ(static_cast<IDispatch*>(&script), dispatch);
    EXPECT_EQ(E_NOINTERFACE, script.QueryInterface(IID_IOleObject, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(2u, script.GetRefCount());
    EXPECT_EQ(1u, unknown->Release());
    EXPECT_EQ(0u, dispatch->Release());
    // Released to nothing, the object is still there.
    EXPECT_EQ(0u, script.Release());
    EXPECT_EQ(1u, script.AddRef());
    EXPECT_EQ(L"Glkzul", InvokeOf(script, 12345, DISPATCH_PROPERTYGET).text);
    EXPECT_EQ(E_NOTIMPL, script.GetTypeInfoCount(nullptr));
}
