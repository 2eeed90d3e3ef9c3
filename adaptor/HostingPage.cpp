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
bool FindThroughServices(IUnknown* site, stHostingPage& page)
{
    IServiceProvider* services = nullptr;
    if (FAILED(site->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&services))))
        return false;
    IDispatch* object = nullptr;
    if (SUCCEEDED(services->QueryService(SID_SContainerDispatch, IID_IDispatch, reinterpret_cast<void**>(&object))) &&
        object) {
        page = {true, ReadTextProperty(object, L"URL")};
    } else if (SUCCEEDED(services->QueryService(SID_SWebBrowserApp, IID_IDispatch,
                                                reinterpret_cast<void**>(&object))) &&
               object) {
        page = {true, ReadTextProperty(object, L"LocationURL")};
    }
    if (object)
        object->Release();
    services->Release();
    return page.isWebPage;
}

bool FindThroughClientSite(IUnknown* site, stHostingPage& page)
{
    IOleClientSite* clientSite = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleClientSite, reinterpret_cast<void**>(&clientSite))))
        return false;
    IOleContainer* container = nullptr;
    if (SUCCEEDED(clientSite->GetContainer(&container)) && container) {
        IDispatch* document = nullptr;
        if (SUCCEEDED(container->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&document)))) {
            page = {true, ReadTextProperty(document, L"URL")};
            document->Release();
        }
        container->Release();
    }
    clientSite->Release();
    return page.isWebPage;
}

} // namespace

stHostingPage FindHostingPage(IUnknown* site)
{
    stHostingPage page;
    if (site && !FindThroughServices(site, page))
        FindThroughClientSite(site, page);
    return page;
}
