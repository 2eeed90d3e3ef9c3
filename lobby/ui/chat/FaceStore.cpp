/*
 * Turns a picture strip and an XML list of codes into faces that chat text can be split by. A
 * load, direct or put off until a reader asks, cuts the strip into cells, reads the codes, builds
 * the index from them and records a metafile for the faces that have a cell. Strip cell, list
 * entry and index number share one position, so their order must stay the same. SplitText hands
 * out metafile handles the store still owns; they end with the next load or with the store.
 */
#include "ui/chat/FaceStore.h"

#include <algorithm>

#include "ui/skin/Bitmap2.h"
#include "DeviceContext.h"
#include "net/util/PictureUtil.h"
#include "ui/core/FaceStrip.h"
#include "ui/skin/SkinGlobals.h"
#include "net/xml/XmlDom.h"

BOOL g_bOldWindows = FALSE;

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

}  // namespace

SIZE PixelsToHimetric(SIZE pixels, bool byMillimetres)
{
    CClientDC screen(nullptr);
    if (byMillimetres) {
        const int widthMM = ::GetDeviceCaps(screen, HORZSIZE);
        const int heightMM = ::GetDeviceCaps(screen, VERTSIZE);
        const int widthPx = std::max(1, ::GetDeviceCaps(screen, HORZRES));
        const int heightPx = std::max(1, ::GetDeviceCaps(screen, VERTRES));
        // A HIMETRIC unit is a hundredth of a millimetre, hence the factor 100.
        return SIZE{pixels.cx * widthMM * 100 / widthPx, pixels.cy * heightMM * 100 / heightPx};
    }
    // An inch is 2540 HIMETRIC units, and adding half the dpi rounds to the nearest: 19 pixels at
    // 96 dpi give (48 + 48260) / 96 = 503, where plain division would give 502.
    const int dpiX = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSX));
    const int dpiY = std::max(1, ::GetDeviceCaps(screen, LOGPIXELSY));
    return SIZE{(dpiX / 2 + pixels.cx * 2540) / dpiX, (dpiY / 2 + pixels.cy * 2540) / dpiY};
}

CFaceStore::~CFaceStore()
{
    FreeMetafiles();
}

void CFaceStore::FreeMetafiles()
{
    for (stFaceItem& face : m_arrFaces) {
        if (face.hMetafile)
            ::DeleteEnhMetaFile(face.hMetafile);
        face.hMetafile = nullptr;
    }
}

void CFaceStore::LoadFacesOnFirstUse(const std::string& appFolder)
{
    m_bLoadPending = true;
    m_strPendingFolder = appFolder;
}

void CFaceStore::LoadPending() const
{
    if (!m_bLoadPending)
        return;
    // Only the loading is put off: the store itself is never a const object.
    auto& self = const_cast<CFaceStore&>(*this);
    self.LoadFaces(m_strPendingFolder);
}

BOOL CFaceStore::LoadFaces(const std::string& appFolder)
{
    // Cleared before anything else, because LoadFaceXml below calls LoadPending: with the flag
    // still set the two would call each other without end.
    m_bLoadPending = false;
    // The strip is judged from its head before it is decoded: a cut one, one
    // that claims more than it holds and one larger than any face strip leave
    // the store without pictures, the faces written as their codes.
    stPictureFile file;
    CBitmap2 strip;
    if (ReadPictureFile(appFolder + "Pic\\face.bmp", kMaxFaceStripFileBytes, file) &&
        FaceStripCells(file.head.width, file.head.height) > 0 && strip.AttachPicture(DecodePicture(file))) {
        BITMAP info = {};
        strip.GetBitmap(&info);
        // The strip's height is the cell's side both ways: a strip of 200 x 20 pixels makes ten
        // cells.
        if (info.bmHeight > 0 && m_imlFaces.Create(info.bmHeight, info.bmHeight, ILC_COLORDDB | ILC_MASK, 10, 10)) {
            // A copy: the decoded picture's own bitmap cannot be cut into cells
            // while the picture holds it selected.
            HBITMAP copy = CopyBitmap(strip);
            m_imlFaces.Add(copy, kTransparent);
            ::DeleteObject(copy);
        }
    }
    m_clrMenu = ::GetSysColor(COLOR_MENU);
    // The result speaks for the face file alone; a strip that failed is not reported.
    return LoadFaceXml(appFolder + "Pic\\face.xml");
}

BOOL CFaceStore::LoadFaceXml(const std::string& path)
{
    // A load still put off runs first, so that it cannot later replace the faces read here.
    LoadPending();
    // The items do not free their handles, so this has to come before the list is cleared.
    FreeMetafiles();
    m_arrFaces.clear();
    m_index.Clear();
    try {
        CXmlDocument document = CXmlDocument::Create();
        if (!document.Load(path))
            return FALSE;
        const CXmlNode root = document.RootElement("Face");
        if (!root)
            return FALSE;
        for (CXmlNode unit = root.ChildElement("Unit"); unit && unit.Name() == "Unit"; unit = unit.NextSibling()) {
            stFaceItem face;
            if (CXmlNode code = unit.ChildElement("Context")) {
                face.strCode = code.Text();
                if (CXmlNode code2 = unit.ChildElement("Context1"))
                    face.strCode2 = code2.Text();
            }
            if (CXmlNode tip = unit.ChildElement("Help"))
                face.strTip = tip.Text();
            // A unit without a code is kept too, or the later faces would move to the wrong cells.
            m_arrFaces.push_back(face);
        }
    } catch (const CXmlError&) {
        return FALSE;
    }
    std::vector<stFaceCodes> codes;
    for (const stFaceItem& face : m_arrFaces)
        codes.push_back({face.strCode, face.strCode2});
    m_index.Build(codes);
    // Cells beyond the faces are ignored; faces beyond the cells keep no
    // metafile and are written as their codes.
    const int cells = m_imlFaces.GetImageCount();
    for (int i = 0; i < cells && i < static_cast<int>(m_arrFaces.size()); ++i)
        m_arrFaces[i].hMetafile = MakeFaceMetafile(m_imlFaces, i, m_sizeFace);
    return TRUE;
}

HENHMETAFILE CFaceStore::MakeFaceMetafile(HIMAGELIST images, int index, SIZE& size)
{
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images, &width, &height);
    size = SIZE{width, height};
    const SIZE frame = PixelsToHimetric(size, !g_bOldWindows);
    const RECT bounds = {0, 0, frame.cx, frame.cy};
    CClientDC screen(nullptr);
    HDC recorder = ::CreateEnhMetaFileA(screen, nullptr, &bounds, nullptr);
    if (!recorder)
        return nullptr;
    ImageList_Draw(images, index, recorder, 0, 0, ILD_TRANSPARENT);
    return ::CloseEnhMetaFile(recorder);
}

void CFaceStore::SplitText(const std::string& text, std::vector<stTextSegment>& segments) const
{
    LoadPending();
    segments.clear();
    for (const stFaceRun& run : m_index.SplitText(text)) {
        stTextSegment segment;
        segment.nType = run.nType;
        segment.strText = run.strText;
        // nFace counts in the order the codes were given to Build, which is the order of
        // m_arrFaces. The handle is null for a face without a cell.
        if (run.nType == SEGMENT_FACE)
            segment.hMetafile = m_arrFaces[run.nFace].hMetafile;
        segments.push_back(segment);
    }
}
