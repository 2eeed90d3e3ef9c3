#include "ui/chat/StaticPicture.h"

namespace {

// A data object that offers one bitmap, for a static picture object.
class BitmapData final : public IDataObject
{
public:
    explicit BitmapData(HBITMAP bitmap) : m_hBitmap(bitmap) {}
    ~BitmapData() { ::DeleteObject(m_hBitmap); }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        medium->tymed = TYMED_GDI;
        medium->hBitmap = static_cast<HBITMAP>(::OleDuplicateData(m_hBitmap, CF_BITMAP, 0));
        medium->pUnkForRelease = nullptr;
        return medium->hBitmap ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        return format->cfFormat == CF_BITMAP && (format->tymed & TYMED_GDI) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ULONG m_nRefs = 1;
    HBITMAP m_hBitmap;
};

}  // namespace

BOOL InsertStaticBitmap(IRichEditOle* ole, HBITMAP bitmap, SIZEL himetric)
{
    auto* data = new BitmapData(bitmap);
    IOleClientSite* site = nullptr;
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    IOleObject* object = nullptr;
    FORMATETC bitmapFormat = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    BOOL inserted = FALSE;
    if (ole && SUCCEEDED(ole->GetClientSite(&site)) && SUCCEEDED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) &&
        SUCCEEDED(::StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                                 &storage)) &&
        SUCCEEDED(::OleCreateStaticFromData(data, IID_IOleObject, OLERENDER_FORMAT, &bitmapFormat, site, storage,
                                            reinterpret_cast<void**>(&object)))) {
        ::OleSetContainedObject(object, TRUE);
        REOBJECT record = {};
        record.cbStruct = sizeof record;
        object->GetUserClassID(&record.clsid);
        record.cp = REO_CP_SELECTION;
        record.dvaspect = DVASPECT_CONTENT;
        record.poleobj = object;
        record.pstg = storage;
        record.polesite = site;
        record.sizel = himetric;
        record.dwFlags = REO_BELOWBASELINE;
        inserted = ole->InsertObject(&record) == S_OK;
    }
    if (object)
        object->Release();
    if (storage)
        storage->Release();
    if (bytes)
        bytes->Release();
    if (site)
        site->Release();
    data->Release();
    return inserted;
}

HBITMAP DrawPictureBitmap(HENHMETAFILE metafile, SIZE size, COLORREF background)
{
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    HBRUSH brush = ::CreateSolidBrush(background);
    RECT cell = {0, 0, size.cx, size.cy};
    ::FillRect(memory, &cell, brush);
    ::DeleteObject(brush);
    ::PlayEnhMetaFile(memory, metafile, &cell);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return bitmap;
}
