/*
 * Serves script's late-bound access in two steps: GetIDsOfNames turns names into ids through the
 * virtual IdOfName, and Invoke then answers for an id. CHostScriptObject overrides those two and
 * inherits the rest.
 */
#include "hall/web/HostScriptObject.h"

#include "net/util/LobbyText.h"

STDMETHODIMP CNamelessScriptObject::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CNamelessScriptObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    HRESULT result = S_OK;
    // An unknown name does not stop the loop: each entry of ids gets a value, and one miss makes
    // the whole call return DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) {
        ids[i] = names[i] ? IdOfName(names[i], locale) : DISPID_UNKNOWN;
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

STDMETHODIMP CNamelessScriptObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

// Only width is ignored, so the name in another letter case is unknown.
DISPID CHostScriptObject::IdOfName(const wchar_t* name, LCID locale) const
{
    // Script may write the name in full-width letters: they count as the same.
    const int compared = ::CompareStringW(locale, NORM_IGNOREWIDTH, name, -1, kAnswerName, -1);
    return compared == CSTR_EQUAL ? kAnswerId : DISPID_UNKNOWN;
}

STDMETHODIMP CHostScriptObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                       EXCEPINFO*, UINT*)
{
    if (id == kAnswerId && (flags & DISPATCH_PROPERTYGET) && result) {
        ::VariantInit(result);
        result->vt = VT_BSTR;
        // The caller owns this string and frees it by clearing the VARIANT.
        result->bstrVal = ::SysAllocString(WideFromLobby(m_strAnswer).c_str());
    }
    return S_OK;
}
