#include "hall/login/OutshowImages.h"

#include <cstdio>

#include "net/util/PictureUtil.h"

int COutshowImages::Load(const std::string& folder)
{
    constexpr UINT kFlags = ILC_COLOR24 | ILC_MASK;
    constexpr COLORREF kTransparent = RGB(255, 0, 255);
    m_large.Create(32, 32, kFlags, 10, 10);
    m_small.Create(16, 16, kFlags, 10, 10);
    m_smallSpare.Create(16, 16, kFlags, 10, 10);
    int loaded = 0;
    for (; loaded < kMostFigures; ++loaded) {
        char name[32];
        std::snprintf(name, sizeof name, "outshow\\%d\\", loaded);
        CBitmap small, large;
        if (!LoadPictureFile(folder + name + "16.gif", small) || !LoadPictureFile(folder + name + "32.gif", large))
            break;
        m_small.Add(small, kTransparent);
        m_large.Add(large, kTransparent);
    }
    return loaded;
}
