// The faces of the lobby's chat: a picture strip with one square cell per
// face (Pic\face.bmp, magenta transparent), the codes of each face from
// Pic\face.xml, one enhanced metafile per face, and the split of chat text
// into plain runs and faces.
#pragma once

#include <string>
#include <vector>

#include "ui/core/FaceCodeIndex.h"
#include "ImageList.h"

struct stFaceItem
{
    std::string strCode;   // Context
    std::string strCode2;  // Context1
    int nSpare = 0;
    std::string strTip;    // Help
    HENHMETAFILE hMetafile = nullptr;  // owned by the store
};

// One run of a split chat text; a face's metafile stays the store's.
struct stTextSegment
{
    int nType = SEGMENT_TEXT;  // 1 text, 14 face
    std::string strText;
    HENHMETAFILE hMetafile = nullptr;
};

class CFaceStore
{
public:
    CFaceStore() = default;
    virtual ~CFaceStore();
    CFaceStore(const CFaceStore&) = delete;
    CFaceStore& operator=(const CFaceStore&) = delete;

    // Loads the strip and the face file from the program folder (Pic\).
    // A missing or unreadable face file leaves the store without faces; a
    // strip that is missing, unreadable or no face strip (FaceStrip.h)
    // leaves the faces without pictures, written as their codes.
    BOOL LoadFaces(const std::string& appFolder);
    // The same, put off until the faces are first asked for: the lobby's
    // start does not wait for pictures that only its rooms show.
    void LoadFacesOnFirstUse(const std::string& appFolder);
    // Reads the faces and builds the code index and metafiles; FALSE when
    // the file does not load or has no Face element.
    BOOL LoadFaceXml(const std::string& path);
    void SplitText(const std::string& text, std::vector<stTextSegment>& segments) const;

    // One cell drawn into a new metafile; the cell size in pixels.
    static HENHMETAFILE MakeFaceMetafile(HIMAGELIST images, int index, SIZE& size);

    const std::vector<stFaceItem>& Faces() const
    {
        LoadPending();
        return m_arrFaces;
    }
    const CImageList& FaceImages() const
    {
        LoadPending();
        return m_imlFaces;
    }
    SIZE FaceSize() const
    {
        LoadPending();
        return m_sizeFace;
    }
    const CFaceCodeIndex& CodeIndex() const
    {
        LoadPending();
        return m_index;
    }

    COLORREF m_clrMenu = 0;

private:
    void FreeMetafiles();
    // Runs the load LoadFacesOnFirstUse put off, once.
    void LoadPending() const;

    CImageList m_imlFaces;
    SIZE m_sizeFace = {};
    std::vector<stFaceItem> m_arrFaces;
    CFaceCodeIndex m_index;
    bool m_bLoadPending = false;
    std::string m_strPendingFolder;
};

// The HIMETRIC size of w x h pixels on the screen: through the screen's
// millimetres, or through its logical pixels per inch.
SIZE PixelsToHimetric(SIZE pixels, bool byMillimetres);
// Which formula the face metafiles use: old Windows (major version below
// 5) the pixels per inch, others the millimetres; pasting uses the other.
extern BOOL g_bOldWindows;
