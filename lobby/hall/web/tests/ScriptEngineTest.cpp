// window.external as script really reads it: the system's JScript engine
// evaluates expressions with the script object (or the nameless one) named
// "external", as a page's script finds it.
#include "ComTestSupport.h"

#include <activscp.h>
#include <wrl/client.h>

#include "hall/web/HostScriptObject.h"

using Microsoft::WRL::ComPtr;

namespace {

// {F414C260-6AC0-11CF-B6D1-00AA00BBBB58}
const CLSID kJScript = {0xF414C260, 0x6AC0, 0x11CF, {0xB6, 0xD1, 0x00, 0xAA, 0x00, 0xBB, 0xBB, 0x58}};

// The engine's site: one named item, "external"; the last script error.
class CExternalSite : public IActiveScriptSite
{
public:
    explicit CExternalSite(IDispatch* external) : m_pExternal(external) {}
    HRESULT lastError = S_OK;

    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IActiveScriptSite) {
            *object = static_cast<IActiveScriptSite*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP GetLCID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** typeInfo) override
    {
        if (typeInfo)
            *typeInfo = nullptr;
        if (std::wstring(name) != L"external" || !(mask & SCRIPTINFO_IUNKNOWN))
            return TYPE_E_ELEMENTNOTFOUND;
        *item = m_pExternal;
        m_pExternal->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override
    {
        EXCEPINFO info = {};
        if (error && SUCCEEDED(error->GetExceptionInfo(&info))) {
            lastError = info.scode ? info.scode : E_FAIL;
            ::SysFreeString(info.bstrSource);
            ::SysFreeString(info.bstrDescription);
            ::SysFreeString(info.bstrHelpFile);
        }
        return S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }

private:
    IDispatch* m_pExternal;
};

// What the expression gives as text ("undefined" for no value), or the
// error the engine reported.
std::wstring Evaluate(IDispatch* external, const wchar_t* expression, HRESULT* error = nullptr)
{
    CExternalSite site(external);
    ComPtr<IActiveScript> engine;
    ComPtr<IActiveScriptParse> parser;
    if (FAILED(::CoCreateInstance(kJScript, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&engine))) ||
        FAILED(engine.As(&parser)) || FAILED(engine->SetScriptSite(&site)) || FAILED(parser->InitNew()) ||
        FAILED(engine->AddNamedItem(L"external", SCRIPTITEM_ISVISIBLE)) ||
        FAILED(engine->SetScriptState(SCRIPTSTATE_CONNECTED)))
        return L"no engine";
    VARIANT result;
    ::VariantInit(&result);
    const std::wstring text = std::wstring(L"String(") + expression + L")";
    const HRESULT parsed = parser->ParseScriptText(text.c_str(), nullptr, nullptr, nullptr, 0, 0,
                                                   SCRIPTTEXT_ISEXPRESSION, &result, nullptr);
    std::wstring value = result.vt == VT_BSTR ? result.bstrVal : L"";
    ::VariantClear(&result);
    engine->Close();
    if (error)
        *error = FAILED(parsed) ? (site.lastError != S_OK ? site.lastError : parsed) : S_OK;
    return value;
}

}  // namespace

class ScriptEngine : public ComTest
{
};

TEST_F(ScriptEngine, PortalScriptReadsTheAnswer)
{
    CHostScriptObject script;
    EXPECT_EQ(L"Glkzul", Evaluate(&script, L"external.rynrwf"));
    // A call of the name returns no value and raises nothing.
    HRESULT error = E_FAIL;
    EXPECT_EQ(L"undefined", Evaluate(&script, L"external.rynrwf()", &error));
    EXPECT_EQ(S_OK, error);
    // Any other name is unknown to it: the engine raises an error or reads
    // nothing, as engines differ.
    const std::wstring other = Evaluate(&script, L"external.other", &error);
    EXPECT_TRUE(FAILED(error) || other == L"undefined");
}

TEST_F(ScriptEngine, OtherPagesScriptKnowsNoName)
{
    CNamelessScriptObject nameless;
    HRESULT error = S_OK;
    const std::wstring read = Evaluate(&nameless, L"external.rynrwf", &error);
    EXPECT_TRUE(FAILED(error) || read == L"undefined");
}
