/*
 * Drives one control from creation to release while answering the calls it makes back.
 * CreateControl stores the window and rectangle first, because activation inside DoVerb can call
 * GetWindow and GetWindowContext, which read them. The control hands in its active object through
 * SetActiveObject, and TranslateAccelerator passes keys to that object. Close empties the three
 * control pointers, after which SetRect only stores the rectangle and TranslateAccelerator returns
 * FALSE.
 */
#include "hall/web/OleControlSite.h"

#include <olectl.h>

#include <utility>

// The control holds the site until Close: the last Release comes after it.
COleControlSite::~COleControlSite() = default;

HRESULT COleControlSite::CreateControl(REFCLSID classId, HWND container, const RECT& rect)
{
    // One control at a time: a second call is refused until Close has emptied m_pObject.
    if (m_pObject)
        return E_UNEXPECTED;
    m_hContainer = container;
    m_rect = rect;
    Microsoft::WRL::ComPtr<IOleObject> object;
    HRESULT result = ::CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object));
    if (FAILED(result))
        return result;
    // The control learns its site before it is initialised, so that it can
    // read the ambient properties from the start.
    DWORD status = 0;
    object->GetMiscStatus(DVASPECT_CONTENT, &status);
    // Controls with this flag need the site before InitNew; the others get it afterwards.
    const bool siteFirst = (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst)
        object->SetClientSite(this);
    Microsoft::WRL::ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(object.As(&persist)))
        persist->InitNew();
    if (!siteFirst)
        object->SetClientSite(this);
    // Stored before activation, since Close does nothing while m_pObject is null and could not
    // clean up after a failed DoVerb.
    m_pObject = object;
    result = object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, container, &m_rect);
    if (FAILED(result)) {
        Close();
        return result;
    }
    object.As(&m_pInPlace);
    return S_OK;
}

void COleControlSite::Close()
{
    if (!m_pObject)
        return;
    // Keeps the site alive while the control lets go of it.
    AddRef();
    if (m_pInPlace)
        m_pInPlace->InPlaceDeactivate();
    m_pActive.Reset();
    m_pInPlace.Reset();
    // Moved to a local first, so that a Close called again from inside the calls below finds
    // m_pObject null and returns.
    const Microsoft::WRL::ComPtr<IOleObject> object = std::move(m_pObject);
    object->Close(OLECLOSE_NOSAVE);
    // Makes the control drop its reference to the site.
    object->SetClientSite(nullptr);
    // This may delete the site, so no member is touched after it.
    Release();
}

HWND COleControlSite::GetControlWindow() const
{
    HWND window = nullptr;
    if (!m_pInPlace || FAILED(m_pInPlace->GetWindow(&window)))
        return nullptr;
    return window;
}

void COleControlSite::SetRect(const RECT& rect)
{
    m_rect = rect;
    if (m_pInPlace)
        m_pInPlace->SetObjectRects(&m_rect, &m_rect);
}

BOOL COleControlSite::TranslateAccelerator(MSG* msg)
{
    // Only S_OK means that the key was used; S_FALSE gives FALSE and leaves the message to the
    // caller.
    return m_pActive && m_pActive->TranslateAccelerator(msg) == S_OK;
}

STDMETHODIMP COleControlSite::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    // Each base carries its own IUnknown, so one fixed cast must answer IID_IUnknown: COM clients
    // compare that pointer to tell whether two interfaces belong to one object.
    if (id == IID_IUnknown || id == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (id == IID_IOleWindow || id == IID_IOleInPlaceSite)
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (id == IID_IOleInPlaceUIWindow || id == IID_IOleInPlaceFrame)
        *object = static_cast<IOleInPlaceFrame*>(this);
    else if (id == IID_IDispatch)
        *object = static_cast<IDispatch*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COleControlSite::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }

STDMETHODIMP_(ULONG) COleControlSite::Release()
{
    // Kept in a local because m_nRefs is gone after the delete.
    const LONG refs = ::InterlockedDecrement(&m_nRefs);
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** container)
{
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_hContainer;
    return m_hContainer ? S_OK : E_FAIL;
}

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* frameInfo)
{
    if (!frame || !document || !position || !clip || !frameInfo)
        return E_POINTER;
    *frame = this;
    // The frame pointer handed out is a counted reference, which the control releases.
    AddRef();
    *document = nullptr;
    *position = m_rect;
    *clip = m_rect;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = ::GetAncestor(m_hContainer, GA_ROOT);
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT rect)
{
    if (!rect)
        return E_POINTER;
    SetRect(*rect);
    return S_OK;
}

STDMETHODIMP COleControlSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR)
{
    // The ComPtr releases the old object and holds the new one; null just clears it.
    m_pActive = object;
    return S_OK;
}

STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*)
{
    if (!(flags & DISPATCH_PROPERTYGET) || !result)
        return DISP_E_MEMBERNOTFOUND;
    switch (id) {
    case DISPID_AMBIENT_USERMODE:  // running, not being designed
        ::VariantInit(result);
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}
