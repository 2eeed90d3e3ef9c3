/*
 * Keeps one image list for the tree: Create fills it with the squares of a picture strip, and
 * GetGameIconIndex appends icons on demand and remembers their indexes by path. Call SetRegion
 * before the region's icon is first requested, since a remembered path skips the region check.
 */
#include "hall/tree/GameTreeImages.h"

#include "net/util/PictureUtil.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

}  // namespace

bool CGameTreeImages::Create(const std::string& picturePath)
{
    CBitmap picture;
    if (!LoadBitmapFile(picturePath, picture))
        return false;
    BITMAP info = {};
    if (!::GetObjectA(picture, sizeof info, &info) || info.bmHeight <= 0)
        return false;
    if (!m_images.Create(info.bmHeight, info.bmHeight, ILC_COLOR24 | ILC_MASK, 10, 10))
        return false;
    // Remembered indexes belong to the previous list and would point at wrong images in the new
    // one.
    m_icons.clear();
    return m_images.Add(picture, kTransparent) >= 0;
}

void CGameTreeImages::AttachTo(CSkinTreeCtrl& tree) const
{
    // A tree view does not take ownership of its image list, so this object must outlive the
    // tree's use of it.
    tree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(Handle()));
    tree.SendMessage(TVM_SETITEMHEIGHT, kItemHeight);
    tree.SendMessage(TVM_SETBKCOLOR, 0, kBackground);
    tree.SetScrollBarBkColor(kBackground);
}

bool CGameTreeImages::IsRegionIcon(const std::string& bitmapPath) const
{
    // The file's own name, not the whole path: the program's folder may
    // hold any digits.
    if (m_regionId <= 0)
        return false;
    const size_t slash = bitmapPath.find_last_of("\\/");
    std::string name = bitmapPath.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    // The whole name must match: for region 1005, "1005.bmp" passes and "11005.bmp" does not.
    return name == std::to_string(m_regionId);
}

int32_t CGameTreeImages::GetGameIconIndex(const std::string& bitmapPath)
{
    auto cached = m_icons.find(bitmapPath);
    if (cached != m_icons.end())
        return cached->second;
    CBitmap bitmap;
    // A failure is not remembered, so a file that arrives later is picked up by the next call.
    if (!m_images.GetSafeHandle() || !LoadBitmapFile(bitmapPath, bitmap))
        return 0;
    const int index = m_images.Add(bitmap, kTransparent);
    if (index < 0)
        return 0;
    if (IsRegionIcon(bitmapPath)) {
        ImageList_Copy(m_images, 0, m_images, index, ILCF_MOVE);  // a copy: the icon keeps its own image too
        if (m_onRegionIcon)
            m_onRegionIcon();
    }
    m_icons[bitmapPath] = index;
    return index;
}
