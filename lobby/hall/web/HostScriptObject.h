// The host objects that script in the lobby's web pages finds as
// window.external. A page of the portal gets CHostScriptObject, which knows
// one property, "rynrwf", whose value is the answer the portal's pages
// check; any other page gets CNamelessScriptObject, which knows no name.
// Both live as long as the process (or the test that made them): their
// reference counts never free them.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

// A minimal IDispatch that knows no names and is never freed by Release.
class CNamelessScriptObject : public IDispatch
{
public:
    CNamelessScriptObject() = default;
    CNamelessScriptObject(const CNamelessScriptObject&) = delete;
    CNamelessScriptObject& operator=(const CNamelessScriptObject&) = delete;
    virtual ~CNamelessScriptObject() = default;

    ULONG GetRefCount() const { return m_nRefs; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override { return m_nRefs > 0 ? --m_nRefs : 0; }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override;

protected:
    // The id of a name this object knows, or DISPID_UNKNOWN.
    virtual DISPID IdOfName(const wchar_t*, LCID) const { return DISPID_UNKNOWN; }

private:
    ULONG m_nRefs = 0;
};

class CHostScriptObject : public CNamelessScriptObject
{
public:
    static constexpr DISPID kAnswerId = 12345;
    static constexpr const wchar_t* kAnswerName = L"rynrwf";
    // What the portal's pages expect to read, unless the settings say else.
    static constexpr const char* kDefaultAnswer = "Glkzul";

    explicit CHostScriptObject(const std::string& answer = kDefaultAnswer) : m_strAnswer(answer) {}

    const std::string& GetAnswer() const { return m_strAnswer; }

    // Reading the property gives the answer as a string; every call is S_OK,
    // also one that does nothing (a method call, an unknown id).
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override;

protected:
    DISPID IdOfName(const wchar_t* name, LCID locale) const override;

private:
    std::string m_strAnswer;
};
