// The game tree's image list: the square pictures of "Pic\game.bmp" (room,
// group, area, not installed, "我的游戏", categories), then one image per game
// icon, each bitmap file added once and found again by its path. Magenta is
// transparent. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "ImageList.h"
#include "ui/controls/SkinTreeCtrl.h"

class CGameTreeImages
{
public:
    // The tree's look: row height and background of the tree and its bars.
    static constexpr int kItemHeight = 20;
    static constexpr COLORREF kBackground = RGB(225, 236, 254);

    // Cuts the picture into squares as high as it is; false when it does not
    // load or the list cannot be made.
    bool Create(const std::string& picturePath);
    // Gives the list to the tree and the tree its row height and colours.
    void AttachTo(CSkinTreeCtrl& tree) const;

    // The image of a game icon's bitmap, added on first use; 0 (and nothing
    // kept) when the file does not load or cannot be added. The icon of the
    // machine's region, a file named by the region id, also becomes image 0;
    // afterwards onRegionIcon runs so the windows that show it repaint.
    int32_t GetGameIconIndex(const std::string& bitmapPath);
    void SetRegion(int32_t regionId, std::function<void()> onRegionIcon)
    {
        m_regionId = regionId;
        m_onRegionIcon = std::move(onRegionIcon);
    }

    int GetImageCount() const { return m_images.GetImageCount(); }
    HIMAGELIST Handle() const { return m_images; }

private:
    bool IsRegionIcon(const std::string& bitmapPath) const;

    CImageList m_images;
    std::map<std::string, int32_t> m_icons;  // bitmap path -> image
    int32_t m_regionId = 0;
    std::function<void()> m_onRegionIcon;
};
