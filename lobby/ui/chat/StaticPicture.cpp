/*
 * Puts bitmaps into a rich edit as small in-process OLE objects. InsertStaticBitmap wraps a bitmap
 * in a BitmapPicture and offers it at the selection; a control that accepts it keeps the object by
 * its reference count and has it painted through Draw. The object owns its bitmap from
 * construction and deletes it when the last reference goes. DrawPictureBitmap can supply such a
 * bitmap by playing a metafile into a new one.
 */
#include "ui/chat/StaticPicture.h"

#include <wrl/client.h>

namespace {

// A picture object that draws its bitmap and does nothing else: no server,
// no storage, no cache; the rich edit draws it through its view object.
// OLE's own static object, with the compound storage it wants beside it,
// took about 30 KB more a face under Wine.
class BitmapPicture final : public IOleObject, public IViewObject2
{
public:
    // Takes the bitmap over: the caller must neither delete it afterwards nor leave it selected in
    // a device context, since Draw could not select it then.
    BitmapPicture(HBITMAP bitmap, SIZEL himetric) : m_hBitmap(bitmap), m_himetric(himetric) {}

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // Both bases derive from IUnknown, so the cast has to name one. Answering IUnknown with
        // the IOleObject part each time gives the object a single identity, as COM requires.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IViewObject || iid == IID_IViewObject2)
            *object = static_cast<IViewObject2*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // A plain increment, not an interlocked one: the object has to stay on the thread of its rich
    // edit.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // Copied first, because no member may be read after the delete.
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        m_pSite = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** site) override { return m_pSite.CopyTo(site); }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Dropping the site gives up the object's reference to its container, so that neither keeps
    // the other alive.
    STDMETHODIMP Close(DWORD) override { return SetClientSite(nullptr); }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override
    {
        *data = nullptr;
        return E_NOTIMPL;
    }
    // A picture has no verbs: a double click opens nothing.
    STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return OLEOBJ_E_NOVERBS; }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override
    {
        *verbs = nullptr;
        return OLEOBJ_E_NOVERBS;
    }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override
    {
        *clsid = CLSID_NULL;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* type) override
    {
        *type = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    // The size is the one given at insertion, in HIMETRIC units of 0.01 mm, and does not depend on
    // the bitmap's pixels.
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override
    {
        if (aspect != DVASPECT_CONTENT)
            return E_INVALIDARG;
        *size = m_himetric;
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink*, DWORD* connection) override
    {
        *connection = 0;
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP Unadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advises) override
    {
        *advises = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = OLEMISC_STATIC | OLEMISC_CANTLINKINSIDE;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IViewObject2
    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        if (aspect != DVASPECT_CONTENT || !dc || !bounds)
            return E_INVALIDARG;
        // The whole bitmap is stretched to the bounds the control passes: a picture of 20 by 20
        // pixels fills a cell of 40 by 40 at double size.
        BITMAP info = {};
        ::GetObjectA(m_hBitmap, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(dc);
        // A bitmap can be in only one device context at a time, so it is taken out again below,
        // ready for the next Draw.
        HGDIOBJ old = ::SelectObject(memory, m_hBitmap);
        ::StretchBlt(dc, bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top, memory,
                     0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        return S_OK;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours) override
    {
        *colours = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink** sink) override
    {
        *sink = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) override
    {
        // Goes through the IOleObject method, so both interfaces report the same size.
        return static_cast<IOleObject*>(this)->GetExtent(aspect, size);
    }

private:
    // Private, so that Release is the way to end the object: a local instance or a delete from
    // outside does not compile.
    ~BitmapPicture() { ::DeleteObject(m_hBitmap); }

    // Starts with the creator's reference, which InsertStaticBitmap gives back.
    ULONG m_nRefs = 1;
    HBITMAP m_hBitmap;
    SIZEL m_himetric;
    Microsoft::WRL::ComPtr<IOleClientSite> m_pSite;
};

}  // namespace

BOOL InsertStaticBitmap(IRichEditOle* ole, HBITMAP bitmap, SIZEL himetric)
{
    // Made before anything is checked, so the bitmap is taken over even when ole is null or gives
    // no site. The caller must not delete it after a FALSE either.
    auto* picture = new BitmapPicture(bitmap, himetric);
    Microsoft::WRL::ComPtr<IOleClientSite> site;
    BOOL inserted = FALSE;
    if (ole && SUCCEEDED(ole->GetClientSite(&site))) {
        REOBJECT record = {};
        record.cbStruct = sizeof record;
        record.cp = REO_CP_SELECTION;
        record.dvaspect = DVASPECT_CONTENT;
        record.poleobj = picture;
        record.polesite = site.Get();
        record.sizel = himetric;
        record.dwFlags = REO_BELOWBASELINE;
        inserted = ole->InsertObject(&record) == S_OK;
    }
    // If the control took the object, its own reference keeps the picture alive. Otherwise this
    // was the last one, and the bitmap goes with the object.
    picture->Release();
    return inserted;
}

HBITMAP DrawPictureBitmap(HENHMETAFILE metafile, SIZE size, COLORREF background)
{
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // The cell is filled first, because a metafile paints only its own shapes and would leave the
    // rest of the new bitmap undefined.
    HBRUSH brush = ::CreateSolidBrush(background);
    RECT cell = {0, 0, size.cx, size.cy};
    ::FillRect(memory, &cell, brush);
    ::DeleteObject(brush);
    ::PlayEnhMetaFile(memory, metafile, &cell);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // Already out of the memory context, so it can go straight to InsertStaticBitmap; until then
    // the caller owns it.
    return bitmap;
}
