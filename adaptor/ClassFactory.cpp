#include "ClassFactory.h"

#include <new>

#include "AdaptorModule.h"
#include "WebStart.h"

namespace {

class CWebStartFactory final : public IClassFactory
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override
    {
        AdaptorModule::Lock();
        return 2;
    }
    STDMETHODIMP_(ULONG) Release() override
    {
        AdaptorModule::Unlock();
        return 1;
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        CWebStart* webStart = new (std::nothrow) CWebStart;
        if (!webStart)
            return E_OUTOFMEMORY;
        const HRESULT hr = webStart->QueryInterface(iid, object);
        webStart->Release(); // the object was born with one reference
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock)
            AdaptorModule::Lock();
        else
            AdaptorModule::Unlock();
        return S_OK;
    }
};

CWebStartFactory g_factory;

} // namespace

IClassFactory* WebStartClassFactory()
{
    return &g_factory;
}
