/*
 * Scans the numbered figure folders on the first look-up and keeps what it finds in a map owned by
 * one shared list. Returned pointers refer to figures the map owns.
 */
#include "store/FigureList.h"

#include <cstdio>

#include "net/util/FileUtil.h"

namespace {

std::string FigureFile(const std::string& folder, int number, const char* name)
{
    char path[512];
    // Nothing is put between folder and "outshow", so the folder must end with a backslash.
    std::snprintf(path, sizeof(path), "%soutshow\\%d\\%s", folder.c_str(), number, name);
    return path;
}

} // namespace

CFigureList& GetFigureList()
{
    static CFigureList figures;
    return figures;
}

const stFigureInfo* CFigureList::GetFigure(int number)
{
    if (!m_bLoaded)
        Load();
    auto found = m_figures.find(number);
    return found == m_figures.end() ? nullptr : found->second.get();
}

bool CFigureList::Load()
{
    // Set before the scan, so a scan that stops at a broken file is not repeated on each look-up.
    m_bLoaded = true;
    std::string folder = GetAppFolder();
    for (int number = 0; number < MAX_FIGURES; ++number) {
        auto figure = std::make_unique<stFigureInfo>();
        figure->strNudePath = FigureFile(folder, number, "nude.gif");
        figure->strDefaultPath = FigureFile(folder, number, "default.gif");
        // The first number lacking either picture ends the scan normally; later folders are not
        // looked at.
        if (!FileExists(figure->strNudePath) || !FileExists(figure->strDefaultPath))
            return true;
        // Entered before its config is read, so a figure with a broken config can still be found,
        // while those after it are not loaded.
        stFigureInfo& entered = *(m_figures[number] = std::move(figure));
        if (ReadFigureConfig(FigureFile(folder, number, "config.xml"), entered) == FigureConfig::Broken)
            return false;
    }
    return true;
}
