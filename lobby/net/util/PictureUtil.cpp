#include "net/util/PictureUtil.h"

#include <ocidl.h>
#include <olectl.h>
#include <wrl/client.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "net/util/BmpLayout.h"
#include "net/util/FileUtil.h"
#include "net/util/GlobalCopy.h"
#include "net/util/LobbyText.h"
#include "net/util/ReadOnlyFile.h"

using Microsoft::WRL::ComPtr;

namespace {

HBITMAP PictureBitmap(IPicture* picture)
{
    OLE_HANDLE handle = 0;
    if (FAILED(picture->get_Handle(&handle)))
        return nullptr;
    return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

bool EndsWithBmp(const std::string& path)
{
    if (path.size() < 3)
        return false;
    std::string tail = path.substr(path.size() - 3);
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "BMP";
}

// The plain form of a BMP file (ReadBmpLayout) made into a DIB section: the
// bitmap the system's file loader makes of it, at a fraction of its calls.
HBITMAP DibSectionOfPlainBmp(const std::string& bytes, const stBmpLayout& layout)
{
    // The header lies at an odd offset of the file: a copy of its own.
    std::vector<DWORD> info((layout.infoSize + sizeof(DWORD) - 1) / sizeof(DWORD));
    memcpy(info.data(), bytes.data() + layout.infoOffset, layout.infoSize);
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    memcpy(bits, bytes.data() + layout.bitsOffset, layout.bitsSize);
    return bitmap;
}

// A BMP file from one read: the plain form directly, the other forms by the
// system's loader, a damaged file by nobody. Null for a damaged or unreadable
// file.
HBITMAP ReadBmpFile(const std::string& path)
{
    // Kept open against writers until the system's loader, which reads the
    // file again, has read the very bytes judged here.
    HANDLE file = OpenFileToRead(WideFromLobby(path));
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    std::string bytes;
    stBmpLayout layout;
    const BmpForm form = ReadOpenFileBytes(file, kMaxPictureFileBytes, bytes)
                             ? ReadBmpLayout(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), layout)
                             : BmpForm::kDamaged;
    HBITMAP bitmap = nullptr;
    if (form == BmpForm::kPlain)
        bitmap = DibSectionOfPlainBmp(bytes, layout);
    else if (form == BmpForm::kOther)
        bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, WideFromLobby(path).c_str(), IMAGE_BITMAP, 0, 0,
                                                 LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    CloseHandle(file);
    return bitmap;
}

void ReplaceBitmap(CBitmap& bitmap, HBITMAP handle)
{
    bitmap.DeleteObject();
    bitmap.Attach(handle);
}

} // namespace

bool ReadPictureFile(const std::string& path, size_t maxBytes, stPictureFile& picture)
{
    picture = {};
    HANDLE file = OpenFileToRead(WideFromLobby(path));
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool read = ReadOpenFileBytes(file, maxBytes, picture.bytes);
    CloseHandle(file);
    if (read)
        picture.head = ReadPictureHead(reinterpret_cast<const uint8_t*>(picture.bytes.data()), picture.bytes.size());
    return picture.head.form != PictureForm::kNone;
}

ComPtr<IPicture> DecodePicture(const stPictureFile& picture)
{
    if (picture.head.form == PictureForm::kNone)
        return nullptr;
    const size_t size = picture.bytes.size();
    HGLOBAL memory = GlobalCopy(picture.bytes.data(), size);
    if (!memory)
        return nullptr;
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    ComPtr<IPicture> decoded;
    OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_PPV_ARGS(&decoded));
    SHORT type = PICTYPE_UNINITIALIZED;
    if (decoded && (FAILED(decoded->get_Type(&type)) || type != PICTYPE_BITMAP))
        decoded.Reset();
    return decoded;
}

bool LoadPictureFile(const std::string& path, CBitmap& bitmap)
{
    ComPtr<IPicture> picture = LoadPictureObject(path);
    if (!picture)
        return false;
    // The picture deletes its bitmap when it is released: the object gets a
    // copy of its own.
    HBITMAP copy = CopyBitmap(PictureBitmap(picture.Get()));
    if (!copy)
        return false;
    ReplaceBitmap(bitmap, copy);
    return true;
}

ComPtr<IPicture> LoadPictureObject(const std::string& path)
{
    stPictureFile picture;
    return ReadPictureFile(path, kMaxPictureFileBytes, picture) ? DecodePicture(picture) : nullptr;
}

bool LoadBitmapFile(const std::string& path, CBitmap& bitmap)
{
    if (!EndsWithBmp(path))
        return LoadPictureFile(path, bitmap);
    HBITMAP read = ReadBmpFile(path);
    if (!read)
        return false;
    ReplaceBitmap(bitmap, read);
    return true;
}

HBITMAP CopyBitmap(HBITMAP bitmap)
{
    if (!bitmap)
        return nullptr;
    return static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

SIZE PictureSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

bool DrawTransparentBitmap(HDC target, int x, int y, int width, int height, HDC source,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                           COLORREF transparent)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, sourceWidth, sourceHeight);
    HBITMAP mask = CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr);
    HDC imageDC = CreateCompatibleDC(screen);
    HDC maskDC = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    bool ready = image && mask && imageDC && maskDC;
    if (ready) {
        HGDIOBJ oldImage = SelectObject(imageDC, image);
        HGDIOBJ oldMask = SelectObject(maskDC, mask);
        BitBlt(imageDC, 0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, SRCCOPY);

        // Mask: white where the copy has the transparent colour.
        SetBkColor(imageDC, transparent);
        BitBlt(maskDC, 0, 0, sourceWidth, sourceHeight, imageDC, 0, 0, SRCCOPY);
        // Copy: black where transparent (white mask bits become the black
        // background, black ones the white text colour).
        SetBkColor(imageDC, RGB(0, 0, 0));
        SetTextColor(imageDC, RGB(255, 255, 255));
        BitBlt(imageDC, 0, 0, sourceWidth, sourceHeight, maskDC, 0, 0, SRCAND);

        // Target: cleared where opaque, then the copy ORed in.
        COLORREF oldBk = SetBkColor(target, RGB(255, 255, 255));
        COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
        int oldMode = SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, x, y, width, height, maskDC, 0, 0, sourceWidth, sourceHeight, SRCAND);
        StretchBlt(target, x, y, width, height, imageDC, 0, 0, sourceWidth, sourceHeight, SRCPAINT);
        SetStretchBltMode(target, oldMode);
        SetTextColor(target, oldText);
        SetBkColor(target, oldBk);

        SelectObject(maskDC, oldMask);
        SelectObject(imageDC, oldImage);
    }
    if (maskDC)
        DeleteDC(maskDC);
    if (imageDC)
        DeleteDC(imageDC);
    if (mask)
        DeleteObject(mask);
    if (image)
        DeleteObject(image);
    return ready;
}
