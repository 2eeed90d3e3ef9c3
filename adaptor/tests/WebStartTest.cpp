// The WebStart control in this process: class factory and unloading, the
// scriptable surface through IDispatch, and RunGame against a stand-in
// lobby. HKEY_LOCAL_MACHINE is redirected to a private key for the whole
// program, so the lobby record it writes touches nothing else.
#include <gtest/gtest.h>
#include <windows.h>
#include <docobj.h>
#include <objsafe.h>
#include <ocidl.h>
#include <servprov.h>

#include <future>
#include <string>

#include "AdaptorTestSupport.h"
#include "LumogameAdaptor_h.h"

using namespace AdaptorTest;

namespace {

using DllCanUnloadNowFn = HRESULT(STDAPICALLTYPE*)();
using DllGetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// Filled once by the environment's SetUp and shared by all tests here, as is the library's count
// of live objects and locks. A test that leaks a reference therefore makes the unload checks of
// other tests fail.
HMODULE g_adaptor;
DllCanUnloadNowFn g_canUnloadNow;
DllGetClassObjectFn g_getClassObject;
HKEY g_privateMachineKey;
// The process id keeps test programs that run at the same time out of each other's key.
const std::string g_privateKeyName = "Software\\LumoAdaptorTest-" + std::to_string(GetCurrentProcessId());

template <typename Fn>
Fn Export(const char* name)
{
    // The step through void* avoids compiler warnings about casting between unrelated function
    // pointer types. A missing export gives a null pointer.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_adaptor, name)));
}

// Loads the library and redirects the registry once, before the first test, and undoes both after
// the last.
class CWebStartEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        g_adaptor = LoadLibraryA(AdaptorDllPath().c_str());
        ASSERT_NE(nullptr, g_adaptor) << AdaptorDllPath();
        g_canUnloadNow = Export<DllCanUnloadNowFn>("DllCanUnloadNow");
        g_getClassObject = Export<DllGetClassObjectFn>("DllGetClassObject");
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, g_privateKeyName.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &g_privateMachineKey, nullptr));
        // The override holds for the whole process, so the library loaded above sees the private
        // key too, while other processes keep the real one.
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, g_privateMachineKey));
    }
    void TearDown() override
    {
        // The order matters: the predefined key is restored before the handle behind it is closed,
        // and the handle is closed before the tree is deleted.
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(g_privateMachineKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, g_privateKeyName.c_str());
        FreeLibrary(g_adaptor);
    }
};
// The initializer registers the environment before main runs the tests. googletest takes ownership
// and deletes the object, so nothing here may delete it.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new CWebStartEnvironment);

// Creates the control straight from the library's class factory, without COM activation, so the
// class need not be registered. The caller owns the returned reference; on failure the result is
// null, which callers have to check.
IWebStart* CreateWebStart()
{
    IClassFactory* factory = nullptr;
    if (FAILED(g_getClassObject(CLSID_WebStart, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
        return nullptr;
    IWebStart* webStart = nullptr;
    factory->CreateInstance(nullptr, IID_IWebStart, reinterpret_cast<void**>(&webStart));
    // The object does not need its factory any more once it is created.
    factory->Release();
    return webStart;
}

// Looks a member up by name at run time, as a script engine does. A failed lookup is recorded but
// does not stop the test, and the caller goes on with DISPID_UNKNOWN.
DISPID IdOf(IDispatch* object, const wchar_t* name)
{
    // GetIDsOfNames takes pointers to non-const text, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(S_OK, object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) << name;
    return id;
}

// Puts a property the late-bound way. The value stays the caller's to clear, since the VARIANT is
// copied without duplicating what it points to.
HRESULT PutProperty(IDispatch* object, const wchar_t* name, VARIANT value)
{
    // Automation requires the new value of a property put to be passed as an argument named
    // DISPID_PROPERTYPUT, so there is one argument and one named argument.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return object->Invoke(IdOf(object, name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                          nullptr, nullptr);
}

HRESULT PutText(IDispatch* object, const wchar_t* name, const wchar_t* text)
{
    VARIANT value;
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = SysAllocString(text);
    const HRESULT hr = PutProperty(object, name, value);
    // Frees the string right after the call, so the control can only keep the text by having
    // copied it.
    VariantClear(&value);
    return hr;
}

// A number owns no memory, so unlike PutText nothing has to be cleared.
HRESULT PutNumber(IDispatch* object, const wchar_t* name, LONG number)
{
    VARIANT value;
    V_VT(&value) = VT_I4;
    V_I4(&value) = number;
    return PutProperty(object, name, value);
}

// The property as a script sees it: the text of a string, the decimal of a number.
std::wstring GetProperty(IDispatch* object, const wchar_t* name)
{
    DISPPARAMS none = {};
    VARIANT value;
    // Leaves the variant empty if Invoke fails; the type check below then reports that as well,
    // and clearing it is harmless.
    VariantInit(&value);
    EXPECT_EQ(S_OK, object->Invoke(IdOf(object, name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                   &value, nullptr, nullptr));
    std::wstring text;
    if (V_VT(&value) == VT_BSTR)
        text = V_BSTR(&value);
    else if (V_VT(&value) == VT_I4)
        text = std::to_wstring(V_I4(&value));
    else
        ADD_FAILURE() << name << " has variant type " << V_VT(&value);
    VariantClear(&value);
    return text;
}

// Returns what Invoke returns. RunGame has no arguments and its result is not asked for, so
// refusals have to be seen from the launches or from a message box.
HRESULT CallRunGame(IDispatch* object)
{
    DISPPARAMS none = {};
    return object->Invoke(IdOf(object, L"RunGame"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                          nullptr, nullptr);
}

// Fakes of what a browser hands the control as its site. They live on the
// test's stack, so their reference counts do not matter.
template <typename Interface>
class CStackObject : public Interface
{
public:
    // Hands out the pointer without AddRef, which is allowed here only because the counts are
    // constant. A fake therefore has to outlive every pointer the control keeps to it.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(Interface))) {
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        // The out pointer was cleared first, as COM demands of a failed query.
        return E_NOINTERFACE;
    }
    // Constant non-zero counts: nothing a caller releases can look like the last reference, and
    // nothing is ever deleted.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// A page's document reduced to one property, URL, which is found by name through GetIDsOfNames and
// then read through Invoke.
class CFakeDocument final : public CStackObject<IDispatch>
{
public:
    explicit CFakeDocument(const wchar_t* url) : m_url(url) {}
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        // Names are compared without regard to case, as is usual for automation. Without an
        // address the name itself is unknown, so the lookup fails before any Invoke.
        if (!m_url || _wcsicmp(names[0], L"URL") != 0)
            return DISP_E_UNKNOWNNAME;
        // An id of this fake's own choice; Invoke below accepts no other.
        ids[0] = 1;
        return S_OK;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        if (id != 1 || !m_url)
            return DISP_E_MEMBERNOTFOUND;
        V_VT(result) = VT_BSTR;
        // A fresh copy, which the caller has to free with the variant.
        V_BSTR(result) = SysAllocString(m_url);
        return S_OK;
    }

private:
    const wchar_t* m_url; // nullptr: the page does not tell its address
};

// A browser page as a site: the control asks for a service, gets the document, and reads the
// page's address from it.
class CFakePageSite final : public CStackObject<IServiceProvider>
{
public:
    explicit CFakePageSite(const wchar_t* url) : m_document(url) {}
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** object) override
    {
        // The document answers for itself, so a request for anything but IUnknown or IDispatch
        // still fails.
        if (IsEqualGUID(service, SID_SContainerDispatch))
            return m_document.QueryInterface(iid, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    CFakeDocument m_document;
};

// The site a script engine gives the objects it creates: services only,
// none of them a page when the script runs in a local script host.
class CFakeScriptEngineSite final : public CStackObject<IServiceProvider>
{
public:
    // Refuses every service. The site is thus known to be a service provider but leads to no page.
    STDMETHODIMP QueryService(REFGUID, REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
};

// A site of no known kind.
class CFakeBareSite final : public CStackObject<IUnknown>
{
};

// What a container that embeds the control holds: a document when url is
// given, else a container that is no document.
class CFakeContainer final : public CStackObject<IOleContainer>
{
public:
    explicit CFakeContainer(const wchar_t* url) : m_isDocument(url != nullptr), m_document(url) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // The document is a separate object, so its IDispatch is handed out in place of one of the
        // container's own. Without a document the request falls through to the base class and
        // fails.
        if (m_isDocument && IsEqualIID(iid, IID_IDispatch))
            return m_document.QueryInterface(iid, object);
        return CStackObject<IOleContainer>::QueryInterface(iid, object);
    }
    STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP LockContainer(BOOL) override { return S_OK; }

private:
    bool m_isDocument;
    CFakeDocument m_document;
};

// The client site of an embedding container; without a container its
// GetContainer fails.
class CFakeClientSite final : public CStackObject<IOleClientSite>
{
public:
    explicit CFakeClientSite(CFakeContainer* container) : m_container(container) {}
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // The second route to a page: from client site to container to document. The container gets no
    // AddRef, since its counts are constant.
    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        *container = m_container;
        return m_container ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

private:
    CFakeContainer* m_container;
};

class WebStartLaunch : public testing::Test
{
protected:
    void SetUp() override
    {
        m_lobbyPath = InstallStandInLobby(m_folder.Path());
        // Goes to the private key, because the environment has already redirected
        // HKEY_LOCAL_MACHINE.
        WriteLobbyRecord(m_lobbyPath.c_str());
        m_webStart = CreateWebStart();
        ASSERT_NE(nullptr, m_webStart);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion, and then there is no control to
        // release.
        if (m_webStart)
            m_webStart->Release();
        RemoveLobbyRecord();
    }

    void SetTypicalStart() { SetTypicalStart(m_webStart); }
    // Static and with a parameter, so that a test can prepare controls it created itself. An
    // assertion in here leaves only this function, not the calling test.
    static void SetTypicalStart(IWebStart* webStart)
    {
        ASSERT_EQ(S_OK, PutNumber(webStart, L"StartType", 2));
        ASSERT_EQ(S_OK, PutText(webStart, L"UserName", L"abc"));
        ASSERT_EQ(S_OK, PutNumber(webStart, L"SrvID", 7));
        ASSERT_EQ(S_OK, PutText(webStart, L"GameName", L"go"));
    }

    std::string Expected(const std::string& startText) const
    {
        // A launch record has two lines, the command line and the working folder. For
        // "2;0;abc;;7;go;" the first line is the lobby's path, two spaces and that text.
        return m_lobbyPath + "  " + startText + "\n" + m_folder.Path() + "\n";
    }

    // Nothing was started: RunGame creates the process before it returns, so
    // a started stand-in leaves its record within moments.
    void ExpectNoLaunch()
    {
        // Asks for one launch and expects none to turn up within 800 ms.
        EXPECT_TRUE(WaitForLaunches(m_folder.Path(), 1, std::chrono::milliseconds(800)).empty());
    }

    CScratchFolder m_folder{"AdaptorWebStart"};
    std::string m_lobbyPath;
    IWebStart* m_webStart = nullptr;
};

} // namespace

// Follows the library's count of objects and locks through each step that may change it.
// DllCanUnloadNow answers S_FALSE while something is held and S_OK once nothing is.
TEST(WebStartServer, UnloadsOnlyWithoutObjectsOrLocks)
{
    EXPECT_EQ(S_OK, g_canUnloadNow());

    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, g_getClassObject(CLSID_WebStart, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    IUnknown* object = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)));
    factory->Release();
    EXPECT_EQ(S_FALSE, g_canUnloadNow());
    IWebStart* second = nullptr;
    // A second reference to the same object, so releasing the first must not free the library yet.
    ASSERT_EQ(S_OK, object->QueryInterface(IID_IWebStart, reinterpret_cast<void**>(&second)));
    object->Release();
    EXPECT_EQ(S_FALSE, g_canUnloadNow());
    second->Release();
    EXPECT_EQ(S_OK, g_canUnloadNow());

    ASSERT_EQ(S_OK, g_getClassObject(CLSID_WebStart, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    // The lock belongs to the library and not to this factory pointer: it has to survive the
    // release below, and a factory fetched later can take it back.
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(S_FALSE, g_canUnloadNow());
    ASSERT_EQ(S_OK, g_getClassObject(CLSID_WebStart, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(S_OK, g_canUnloadNow());
}

TEST(WebStartServer, FactoryServesOnlyWebStart)
{
    void* object = nullptr;
    // An interface id serves as a class id that the library does not know.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, g_getClassObject(IID_IWebStart, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, g_getClassObject(CLSID_WebStart, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    // Any IUnknown will do as the outer object, since aggregation is refused.
    CFakeBareSite outer;
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(&outer, IID_IUnknown, &object));
    // Here creation itself is allowed but the interface is not offered. The result has to be null,
    // and the unload check at the end shows that the half-made object did not stay behind.
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &object));
    EXPECT_EQ(nullptr, object);
    factory->Release();
    EXPECT_EQ(S_OK, g_canUnloadNow());
}

// Callers may bind to the exports by number, so the position of a name in this list is its
// contract: DllCanUnloadNow is 1 and GetCurRoomInfo is 6.
TEST(WebStartServer, ExportsByOrdinal)
{
    const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                           "DllUnregisterServer", "SetCurRoomInfo", "GetCurRoomInfo"};
    for (WORD ordinal = 1; ordinal <= 6; ++ordinal) {
        const FARPROC byName = GetProcAddress(g_adaptor, names[ordinal - 1]);
        // Needed beside the comparison below, because two failed lookups would both be null and
        // count as equal.
        EXPECT_NE(nullptr, byName) << names[ordinal - 1];
        EXPECT_EQ(byName, GetProcAddress(g_adaptor, MAKEINTRESOURCEA(ordinal))) << names[ordinal - 1];
    }
}

TEST(WebStartServer, ModuleNamesItself)
{
    wchar_t name[64] = {};
    // LoadStringW returns the number of characters copied, so 0 means that the resource is
    // missing.
    ASSERT_GT(LoadStringW(g_adaptor, 100, name, 64), 0);
    EXPECT_STREQ(L"LumogameAdaptor", name);

    const std::string path = AdaptorDllPath();
    // A size of 0 means the file has no version resource; the buffer is then empty and the next
    // check stops the test.
    std::string version(GetFileVersionInfoSizeA(path.c_str(), nullptr), '\0');
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    for (const char* item : {"FileDescription", "ProductName"}) {
        char* text = nullptr;
        UINT length = 0;
        // The returned text points into the version buffer, so it must not be freed and is valid
        // only while that buffer lives.
        ASSERT_TRUE(VerQueryValueA(version.data(), (std::string("\\StringFileInfo\\040904b0\\") + item).c_str(),
                                   reinterpret_cast<void**>(&text), &length))
            << item;
        EXPECT_STREQ("LumogameAdaptor Module", text) << item;
    }
}

// COM identity: whichever interface is asked for IUnknown, the same pointer has to come back,
// because callers compare these pointers to tell objects apart.
TEST(WebStartObject, AnswersItsInterfacesAsOneObject)
{
    IWebStart* webStart = CreateWebStart();
    ASSERT_NE(nullptr, webStart);
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, webStart->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    for (REFIID iid : {IID_IDispatch, IID_IWebStart, IID_IObjectSafety, IID_IObjectWithSite}) {
        IUnknown* answer = nullptr;
        ASSERT_EQ(S_OK, webStart->QueryInterface(iid, reinterpret_cast<void**>(&answer)));
        IUnknown* answerIdentity = nullptr;
        answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&answerIdentity));
        EXPECT_EQ(identity, answerIdentity);
        answerIdentity->Release();
        answer->Release();
    }
    void* none = nullptr;
    // The control has no IOleObject, and the refusal also has to leave a null pointer.
    EXPECT_EQ(E_NOINTERFACE, webStart->QueryInterface(IID_IOleObject, &none));
    EXPECT_EQ(nullptr, none);
    identity->Release();
    webStart->Release();
}

TEST(WebStartObject, ClaimsSafetyForScripting)
{
    IWebStart* webStart = CreateWebStart();
    ASSERT_NE(nullptr, webStart);
    IObjectSafety* safety = nullptr;
    ASSERT_EQ(S_OK, webStart->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)));
    // The answers have to be alike for all three interfaces. Setting options succeeds even with
    // every mask bit on and nothing enabled.
    for (REFIID iid : {IID_IDispatch, IID_IWebStart, IID_IUnknown}) {
        DWORD supported = 0, enabled = 0;
        EXPECT_EQ(S_OK, safety->GetInterfaceSafetyOptions(iid, &supported, &enabled));
        EXPECT_EQ(3u, supported);
        EXPECT_EQ(3u, enabled);
        EXPECT_EQ(S_OK, safety->SetInterfaceSafetyOptions(iid, 3, 3));
        EXPECT_EQ(S_OK, safety->SetInterfaceSafetyOptions(iid, 0xFFFFFFFF, 0));
    }
    safety->Release();
    webStart->Release();
}

// Script engines and browsers of objects learn members from this type information, so names and
// help texts are checked as they are published.
TEST(WebStartObject, DescribesItselfThroughTypeInformation)
{
    IWebStart* webStart = CreateWebStart();
    ASSERT_NE(nullptr, webStart);
    UINT count = 0;
    EXPECT_EQ(S_OK, webStart->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(S_OK, webStart->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info));
    BSTR name = nullptr, help = nullptr;
    // MEMBERID_NIL asks about the interface itself; the calls below pass a member's id and get
    // that member's help text instead.
    ASSERT_EQ(S_OK, info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr));
    EXPECT_STREQ(L"IWebStart", name);
    EXPECT_STREQ(L"IWebStart Interface", help);
    SysFreeString(name);
    SysFreeString(help);
    ASSERT_EQ(S_OK, info->GetDocumentation(IdOf(webStart, L"RunGame"), nullptr, &help, nullptr, nullptr));
    EXPECT_STREQ(L"method RunGame", help);
    SysFreeString(help);
    // The name is written in lower case on purpose: the lookup has to find DownloadUrl all the
    // same.
    ASSERT_EQ(S_OK, info->GetDocumentation(IdOf(webStart, L"downloadurl"), nullptr, &help, nullptr, nullptr));
    EXPECT_STREQ(L"property DownloadUrl", help);
    SysFreeString(help);
    info->Release();

    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Launch")};
    DISPID id = 0;
    EXPECT_EQ(DISP_E_UNKNOWNNAME, webStart->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id));
    webStart->Release();
}

TEST(WebStartObject, PropertiesKeepWhatScriptsPut)
{
    IWebStart* webStart = CreateWebStart();
    ASSERT_NE(nullptr, webStart);
    for (const wchar_t* text : {L"UserName", L"UserPsw", L"GameName", L"DownloadUrl"})
        EXPECT_EQ(L"", GetProperty(webStart, text)) << text;
    EXPECT_EQ(L"0", GetProperty(webStart, L"SrvID"));
    EXPECT_EQ(L"0", GetProperty(webStart, L"StartType"));

    EXPECT_EQ(S_OK, PutText(webStart, L"UserName", L"\u73a9\u5bb6abc"));
    EXPECT_EQ(L"\u73a9\u5bb6abc", GetProperty(webStart, L"UserName"));
    // Values are converted to the property's own kind: the number 42 becomes text in GameName, and
    // the text "10" below becomes a number in StartType.
    EXPECT_EQ(S_OK, PutNumber(webStart, L"GameName", 42));
    EXPECT_EQ(L"42", GetProperty(webStart, L"GameName"));
    EXPECT_EQ(S_OK, PutNumber(webStart, L"SrvID", -5));
    EXPECT_EQ(L"-5", GetProperty(webStart, L"SrvID"));
    EXPECT_EQ(S_OK, PutText(webStart, L"StartType", L"10"));
    EXPECT_EQ(L"10", GetProperty(webStart, L"StartType"));

    // A value with no text form fails and leaves the property.
    VARIANT object;
    // An object pointer, null here, cannot be turned into text. It holds no reference, so nothing
    // has to be cleared afterwards.
    V_VT(&object) = VT_UNKNOWN;
    V_UNKNOWN(&object) = nullptr;
    EXPECT_TRUE(FAILED(PutProperty(webStart, L"UserName", object)));
    EXPECT_EQ(L"\u73a9\u5bb6abc", GetProperty(webStart, L"UserName"));

    VARIANT stored;
    // Calls the interface directly instead of through Invoke. The returned string is the caller's,
    // so it is cleared here.
    ASSERT_EQ(S_OK, webStart->get_UserName(&stored));
    EXPECT_EQ(VT_BSTR, V_VT(&stored));
    VariantClear(&stored);
    webStart->Release();
}

// The plain case: every field arrives in its place, with the unset password and download address
// left empty between their separators.
TEST_F(WebStartLaunch, StartsLobbyWithStartBlockInItsFolder)
{
    SetTypicalStart();
    EXPECT_EQ(S_OK, CallRunGame(m_webStart));
    const std::vector<std::string> launches = WaitForLaunches(m_folder.Path(), 1);
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(Expected("2;0;abc;;7;go;"), launches[0]);
}

TEST_F(WebStartLaunch, SecondRunSendsNameAndPasswordEmpty)
{
    SetTypicalStart();
    ASSERT_EQ(S_OK, PutText(m_webStart, L"UserPsw", L"secret"));
    ASSERT_EQ(S_OK, PutText(m_webStart, L"DownloadUrl", L"http://dl.portal.com/setup.exe"));
    EXPECT_EQ(S_OK, CallRunGame(m_webStart));
    // A run uses up the name and the password, while the game, the server number and the address
    // stay for the next run.
    EXPECT_EQ(L"", GetProperty(m_webStart, L"UserName"));
    EXPECT_EQ(L"", GetProperty(m_webStart, L"UserPsw"));
    EXPECT_EQ(L"go", GetProperty(m_webStart, L"GameName"));
    EXPECT_EQ(S_OK, CallRunGame(m_webStart));

    const std::vector<std::string> launches = WaitForLaunches(m_folder.Path(), 2);
    ASSERT_EQ(2u, launches.size());
    // The record of the second run is expected first, so the list is not in order of start. As
    // text, "2;0;;" sorts before "2;0;abc", since a semicolon comes before letters.
    EXPECT_EQ(Expected("2;0;;;7;go;http://dl.portal.com/setup.exe"), launches[0]);
    EXPECT_EQ(Expected("2;0;abc;secret;7;go;http://dl.portal.com/setup.exe"), launches[1]);
}

TEST_F(WebStartLaunch, RefusesValuesThatWouldShiftStartFields)
{
    const struct {
        const wchar_t* property;
        const wchar_t* value;
    } cases[] = {
        {L"UserName", L"abc;1"}, {L"UserPsw", L"a\"b"},    {L"GameName", L"go\r\n"},
        {L"DownloadUrl", L"x\ty"}, {L"UserName", L"a b"}, {L"GameName", L"\x1b"},
    };
    for (const auto& c : cases) {
        // All cases use one control, and a run clears the name even when it is refused, so the
        // usual fields are put again each time.
        SetTypicalStart();
        ASSERT_EQ(S_OK, PutText(m_webStart, c.property, c.value));
        // A refusal is silent: the call still succeeds, so a script sees no error.
        EXPECT_EQ(S_OK, CallRunGame(m_webStart));
        EXPECT_EQ(L"", GetProperty(m_webStart, L"UserName"));
        // Needed for UserPsw and DownloadUrl, which SetTypicalStart does not touch; a bad value
        // left there would make every later case be refused for the wrong reason.
        PutText(m_webStart, c.property, L""); // the next case starts clean
    }
    // One wait covers all the cases, since a launch by any of them would leave its record in the
    // same folder.
    ExpectNoLaunch();
}

TEST_F(WebStartLaunch, MissingLobbyRecordStartsNothingSilently)
{
    RemoveLobbyRecord();
    SetTypicalStart();
    // RunGame would block while a message box is open, so it runs on another thread and this one
    // looks for the box. The box has to be dealt with before run.get(), which waits for the call
    // to end.
    auto run = std::async(std::launch::async, [this] { return CallRunGame(m_webStart); });
    const stMessageBox box = DismissMessageBox(std::chrono::milliseconds(800));
    EXPECT_EQ(S_OK, run.get());
    // Empty text means that no box was found within the wait.
    EXPECT_EQ(L"", box.text);
    ExpectNoLaunch();
}

// The record exists but holds no path, and that is treated differently from no record at all: the
// user gets a message instead of silence.
TEST_F(WebStartLaunch, RecordWithoutPathTellsInstallationIsDamaged)
{
    WriteLobbyRecord(nullptr);
    SetTypicalStart();
    auto run = std::async(std::launch::async, [this] { return CallRunGame(m_webStart); });
    // A box is expected here, so the limit is generous for a slow machine, unlike the 800 ms where
    // none should come.
    const stMessageBox box = DismissMessageBox(std::chrono::seconds(10));
    EXPECT_EQ(S_OK, run.get());
    // The texts are written as escapes so that the check does not depend on the encoding of the
    // source file.
    EXPECT_EQ(L"\u63d0\u793a", box.caption);
    EXPECT_EQ(L"\u60a8\u7684\u672c\u5730\u6570\u636e\u5df2\u7ecf\u7834\u574f,\u8bf7\u91cd\u65b0\u5b89\u88c5Lumo\u6e38\u620f!",
              box.text);
    ExpectNoLaunch();
}

// Decides who may start the lobby. A page's address has to belong to one of the bases in
// SceneConfig.xml, and then it does not matter whether safety was asked. Without a page, only a
// script engine's site or no site at all may start it, and only while nobody asked about safety.
TEST_F(WebStartLaunch, StartsOnlyForPortalPagesOrLocalHosts)
{
    WriteWholeFile(m_folder.Path() + "\\SceneConfig.xml",
                   "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<SceneConfig><weburls>"
                   "<weburl isp=\"1\" config=\"http://www.portal.com/\"/>"
                   "<weburl isp=\"2\" config=\"http://cnc.portal.com:8080/\"/>"
                   "</weburls></SceneConfig>\n");

    CFakePageSite portalPage(L"http://cnc.portal.com:8080/games/start.html");
    CFakePageSite foreignPage(L"http://evil.example/start.html");
    CFakePageSite lookalikePage(L"http://www.portal.com.evil.example/");
    CFakePageSite silentPage(nullptr);
    CFakeScriptEngineSite scriptEngine;
    CFakeBareSite bareSite;
    CFakeContainer portalDocument(L"http://www.portal.com/play.html");
    CFakeContainer foreignDocument(L"http://evil.example/");
    CFakeContainer noDocument(nullptr);
    CFakeClientSite portalEmbedding(&portalDocument);
    CFakeClientSite foreignEmbedding(&foreignDocument);
    CFakeClientSite embeddingWithoutDocument(&noDocument);
    CFakeClientSite embeddingWithoutContainer(nullptr);

    // How the host treats the control's safety: a local host leaves it
    // alone, a browser asks before its pages may script the control.
    enum class Safety { NotAsked, SetForUntrustedCallers, OptionsRead };
    // One row for each way of being hosted. Several rows differ in the safety column alone, for
    // example the script engine, which starts when not asked and is refused once the options were
    // set or merely read.
    const struct {
        const char* name;
        IUnknown* site;
        Safety safety;
        bool starts;
    } cases[] = {
        {"foreign page", &foreignPage, Safety::SetForUntrustedCallers, false},
        {"look-alike page", &lookalikePage, Safety::SetForUntrustedCallers, false},
        {"page without address", &silentPage, Safety::SetForUntrustedCallers, false},
        {"portal page", &portalPage, Safety::SetForUntrustedCallers, true},
        {"portal page, safety not asked", &portalPage, Safety::NotAsked, true},
        {"local script host", &scriptEngine, Safety::NotAsked, true},
        {"script engine of a browser that hides the page", &scriptEngine, Safety::SetForUntrustedCallers, false},
        {"script engine, safety options read", &scriptEngine, Safety::OptionsRead, false},
        {"program, no site", nullptr, Safety::NotAsked, true},
        {"no site, safety asked", nullptr, Safety::SetForUntrustedCallers, false},
        {"site of no known kind", &bareSite, Safety::NotAsked, false},
        {"embedding without container", &embeddingWithoutContainer, Safety::NotAsked, false},
        {"embedding in a container that is no document", &embeddingWithoutDocument, Safety::NotAsked, false},
        {"embedding in a foreign document", &foreignEmbedding, Safety::NotAsked, false},
        {"embedding in a portal document", &portalEmbedding, Safety::SetForUntrustedCallers, true},
    };
    // Grows over the rows, because they share one folder and earlier records stay in it.
    size_t expectedLaunches = 0;
    for (const auto& c : cases) {
        // A new control for each row, so that no site or safety request carries over from the row
        // before.
        IWebStart* webStart = CreateWebStart();
        ASSERT_NE(nullptr, webStart);
        IObjectWithSite* withSite = nullptr;
        ASSERT_EQ(S_OK, webStart->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite)));
        // For the rows without a site this passes null, which has to succeed as well.
        ASSERT_EQ(S_OK, withSite->SetSite(c.site));
        IObjectSafety* safety = nullptr;
        ASSERT_EQ(S_OK, webStart->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)));
        DWORD supported = 0, enabled = 0;
        if (c.safety == Safety::SetForUntrustedCallers) {
            EXPECT_EQ(S_OK, safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                              INTERFACESAFE_FOR_UNTRUSTED_CALLER));
        } else if (c.safety == Safety::OptionsRead) {
            // Reading the options is enough to count as being asked; the values themselves are not
            // looked at here.
            EXPECT_EQ(S_OK, safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled));
        }
        safety->Release();
        SetTypicalStart(webStart);
        EXPECT_EQ(S_OK, CallRunGame(webStart));
        if (c.starts)
            ++expectedLaunches;
        // A row that starts waits up to 10 s for its own record. A row that does not asks for one
        // record more than expected for 800 ms, so a wrong start would show: the seventh row asks
        // for 4 and has to find 3.
        EXPECT_EQ(expectedLaunches, WaitForLaunches(m_folder.Path(), expectedLaunches + !c.starts,
                                                    std::chrono::milliseconds(c.starts ? 10000 : 800))
                                        .size())
            << c.name;
        // Takes the site away before the release, after which GetSite has to report E_FAIL instead
        // of handing out the old pointer.
        ASSERT_EQ(S_OK, withSite->SetSite(nullptr));
        IUnknown* site = nullptr;
        EXPECT_EQ(E_FAIL, withSite->GetSite(IID_IUnknown, reinterpret_cast<void**>(&site)));
        withSite->Release();
        webStart->Release();
    }
}
