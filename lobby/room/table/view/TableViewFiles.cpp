// The view's files: HallConfig.xml and the table pictures.
#include "room/table/view/TableView.h"

#include "net/codec/FileSignature.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"
#include "net/util/UserMessage.h"

namespace {

// The main window's title as caption.
constexpr UINT kCaptionMainTitle = 102;
// Larger files are no table layout.
constexpr size_t kMaxLayoutFileBytes = 1 << 20;

}  // namespace

int CTableView::Init(const std::string& gameFolder)
{
    // Stored first, because the picture loading below builds its paths from it.
    m_strGameFolder = gameFolder;
    const std::string path = gameFolder + "\\vidudezo\\HallConfig.xml";
    // The check applies when a room is set and is a wealth room, and any result but 0 stops the
    // loading. Layout and pictures then follow in this order, since the pictures to load are named
    // by the layout's seats.
    if (m_pRoom && m_pRoom->IsWealthRoom() && CheckFileSignature(path.c_str()) != 0) {
        SkinMessageBoxId("读取大厅配置文件失败", kCaptionMainTitle, nullptr, MB_OK, 0);
        return 0;
    }
    if (!LoadHallConfig(path)) {
        SkinMessageBoxId("读取大厅配置文件失败", kCaptionMainTitle, nullptr, MB_OK, 0);
        return 0;
    }
    if (!LoadTableBitmaps()) {
        SkinMessageBoxId("初始化大厅配置文件失败", kCaptionMainTitle, nullptr, MB_OK, 0);
        return 0;
    }
    return 1;
}

BOOL CTableView::LoadHallConfig(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, kMaxLayoutFileBytes, bytes)) {
        // A failed read leaves no seats or chip multiples of an earlier layout behind; the other
        // layout fields keep their values.
        m_layout.seats.clear();
        m_layout.chipMultiples.clear();
        return FALSE;
    }
    return ParseHallConfig(bytes, m_layout) ? TRUE : FALSE;
}

bool CTableView::LoadSeatPicture(const std::string& name, CBitmap& bitmap, int& width, int& height) const
{
    // Names come from a file of the web side: only a file in one of the two
    // picture folders may be meant.
    if (!IsPicturePlainName(name))
        return false;
    // The game's own folder is tried first, then the program's shared table pictures. Width and
    // height are written only once a picture has loaded.
    if (!LoadBitmapFile(m_strGameFolder + "\\vidudezo\\" + name, bitmap) &&
        !LoadBitmapFile(GetAppFolder() + "pic\\table\\" + name, bitmap))
        return false;
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    width = info.bmWidth;
    height = info.bmHeight;
    return true;
}

BOOL CTableView::LoadTableBitmaps()
{
    const std::string tables = m_strGameFolder + "\\vidudezo\\";
    // Free and occupied tables show the same picture, loaded twice so that each state has a bitmap
    // of its own.
    if (!LoadBitmapFile(tables + "gametable1.bmp", m_tablePictures[TABLE_FREE]) ||
        !LoadBitmapFile(tables + "gametable1.bmp", m_tablePictures[TABLE_OCCUPIED]) ||
        !LoadBitmapFile(tables + "gametable2.bmp", m_tablePictures[TABLE_PLAYING]))
        return FALSE;

    m_seatPictures.clear();
    // Sizes and pictures are both indexed by seat position, so they are rebuilt together. A
    // failure in the loop leaves fewer pictures than seats, which DrawSeat allows for.
    m_seatSizes.assign(m_layout.seats.size(), stSeatPictureSizes());
    for (size_t position = 0; position < m_layout.seats.size(); ++position) {
        const stSeatLayout& seat = m_layout.seats[position];
        m_seatPictures.push_back(std::make_unique<stSeatPictures>());
        stSeatPictures& pictures = *m_seatPictures.back();
        stSeatPictureSizes& sizes = m_seatSizes[position];
        // The empty picture is required for each seat. The other two are loaded only if the layout
        // names them, and a named one that fails to load fails the whole call.
        if (!LoadSeatPicture(seat.image, pictures.empty, sizes.emptyWidth, sizes.emptyHeight))
            return FALSE;
        if (!seat.SittingImage.empty() &&
            !LoadSeatPicture(seat.SittingImage, pictures.seated, sizes.seatedWidth, sizes.seatedHeight))
            return FALSE;
        if (!seat.SelfImage.empty() &&
            !LoadSeatPicture(seat.SelfImage, pictures.self, sizes.selfWidth, sizes.selfHeight))
            return FALSE;
    }

    const std::string pictures = GetAppFolder() + "pic\\";
    if (!LoadBitmapFile(pictures + "ok.bmp", m_readyMark) || !LoadBitmapFile(pictures + "num.bmp", m_plate))
        return FALSE;
    // The plate's size is kept because it bounds the table number and places the chip text on each
    // paint.
    BITMAP plate = {};
    m_plate.GetBitmap(&plate);
    m_nPlateWidth = plate.bmWidth;
    m_nPlateHeight = plate.bmHeight;
    if (!LoadBitmapFile(pictures + "lock.bmp", m_lock) || !LoadBitmapFile(pictures + "pattern.bmp", m_pattern))
        return FALSE;
    // The new layout may have changed the cell size, so the grid is computed again once all
    // pictures are in.
    Relayout();
    return TRUE;
}
