#include "HostingPage.h"

#include <windows.h>
#include <docobj.h>
#include <oleidl.h>
#include <servprov.h>
#include <shlguid.h>

namespace {

// A string property read by name, so that any document or browser object
// that answers IDispatch will do.
std::string ReadTextProperty(IDispatch* object, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
        return {};
    DISPPARAMS none = {};
    VARIANT value;
    VariantInit(&value);
    if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                              nullptr)))
        return {};
    std::string text;
    if (V_VT(&value) == VT_BSTR && V_BSTR(&value)) {
        const int wideLength = static_cast<int>(SysStringLen(V_BSTR(&value)));
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, V_BSTR(&value), wideLength, nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<size_t>(length));
        WideCharToMultiByte(CP_UTF8, 0, V_BSTR(&value), wideLength, text.data(), length, nullptr, nullptr);
    }
    VariantClear(&value);
    return text;
}

// The document's own address wins over the browser's, which names only the
// top page of a frame set.
bool FindThroughServices(IServiceProvider* services, stHostingPage& page)
{
    IDispatch* object = nullptr;
    if (SUCCEEDED(services->QueryService(SID_SContainerDispatch, IID_IDispatch, reinterpret_cast<void**>(&object))) &&
        object) {
        page = {enHostKind::WebPage, ReadTextProperty(object, L"URL")};
    } else if (SUCCEEDED(services->QueryService(SID_SWebBrowserApp, IID_IDispatch,
                                                reinterpret_cast<void**>(&object))) &&
               object) {
        page = {enHostKind::WebPage, ReadTextProperty(object, L"LocationURL")};
    }
    if (object)
        object->Release();
    return page.kind == enHostKind::WebPage;
}

// A container that embeds the control holds a document; when it does not
// show one with an address, the page is hidden.
stHostingPage FindThroughClientSite(IOleClientSite* clientSite)
{
    stHostingPage page{enHostKind::HiddenPage, {}};
    IOleContainer* container = nullptr;
    if (SUCCEEDED(clientSite->GetContainer(&container)) && container) {
        IDispatch* document = nullptr;
        if (SUCCEEDED(container->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document))) && document) {
            page = {enHostKind::WebPage, ReadTextProperty(document, L"URL")};
            document->Release();
        }
        container->Release();
    }
    return page;
}

template <typename Interface>
Interface* QueryFor(IUnknown* object, REFIID iid)
{
    void* answer = nullptr;
    return SUCCEEDED(object->QueryInterface(iid, &answer)) ? static_cast<Interface*>(answer) : nullptr;
}

} // namespace

stHostingPage FindHostingPage(IUnknown* site)
{
    stHostingPage page;
    if (!site)
        return page;
    IServiceProvider* services = QueryFor<IServiceProvider>(site, IID_IServiceProvider);
    IOleClientSite* clientSite = QueryFor<IOleClientSite>(site, IID_IOleClientSite);
    if (!services || !FindThroughServices(services, page)) {
        if (clientSite)
            page = FindThroughClientSite(clientSite);
        else
            page.kind = services ? enHostKind::ScriptEngine : enHostKind::HiddenPage;
    }
    if (clientSite)
        clientSite->Release();
    if (services)
        services->Release();
    return page;
}
