// CWebStart: the scriptable web-start control. A page sets the login and
// start values and calls RunGame, which starts the lobby with them.
#pragma once

#include <windows.h>
#include <objsafe.h>
#include <ocidl.h>

#include "LumogameAdaptor_h.h"
#include "StartBlockText.h"

class CWebStart final : public IWebStart, public IObjectSafety, public IObjectWithSite
{
public:
    CWebStart();
    ~CWebStart();
    CWebStart(const CWebStart&) = delete;
    CWebStart& operator=(const CWebStart&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch, driven by the type library
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

    // IWebStart
    STDMETHODIMP RunGame() override;
    STDMETHODIMP get_UserPsw(VARIANT* value) override;
    STDMETHODIMP put_UserPsw(VARIANT value) override;
    STDMETHODIMP get_SrvID(LONG* value) override;
    STDMETHODIMP put_SrvID(LONG value) override;
    STDMETHODIMP get_StartType(LONG* value) override;
    STDMETHODIMP put_StartType(LONG value) override;
    STDMETHODIMP get_UserName(VARIANT* value) override;
    STDMETHODIMP put_UserName(VARIANT value) override;
    STDMETHODIMP get_GameName(VARIANT* value) override;
    STDMETHODIMP put_GameName(VARIANT value) override;
    STDMETHODIMP get_DownloadUrl(VARIANT* value) override;
    STDMETHODIMP put_DownloadUrl(VARIANT value) override;

    // IObjectSafety: safe for untrusted callers and data, whatever is asked.
    // Being asked marks the host as one that runs untrusted pages.
    STDMETHODIMP GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
    STDMETHODIMP SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;

    // IObjectWithSite: tells which page, if any, hosts the control.
    STDMETHODIMP SetSite(IUnknown* site) override;
    STDMETHODIMP GetSite(REFIID iid, void** site) override;

private:
    HRESULT GetDispatchTypeInfo(ITypeInfo** typeInfo);
    HRESULT GetDispatchTypeInfo(REFIID iid, ITypeInfo** typeInfo);
    bool MayStartLobby(const std::string& lobbyPath) const;

    LONG m_refCount = 1;
    ITypeInfo* m_typeInfo = nullptr;
    IUnknown* m_site = nullptr;
    bool m_hostAskedForSafety = false;
    stStartFields m_fields;
};
