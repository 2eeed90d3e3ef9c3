// Files and folders, pictures, transparent drawing, window regions,
// bringing a window to the front, membership titles and bytes copied into
// global memory blocks.
#include "UtilTestSupport.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "net/util/GlobalCopy.h"
#include "net/util/MemberTitle.h"
#include "net/util/PictureUtil.h"
#include "net/util/WindowRegion.h"
#include "net/util/WindowUtil.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The pixels of a bitmap, read back through a DC.
std::vector<std::vector<COLORREF>> PixelsOf(HBITMAP bitmap)
{
    BITMAP info = {};
    GetObject(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<std::vector<COLORREF>> pixels(info.bmHeight, std::vector<COLORREF>(info.bmWidth));
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            pixels[y][x] = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

HBITMAP LoadFixture(const char* name)
{
    CBitmap bitmap;
    EXPECT_TRUE(LoadBitmapFile(FixturePath(name), bitmap)) << name;
    return static_cast<HBITMAP>(bitmap.Detach());
}

// A popup window of the given size, not shown.
HWND CreateTestWindow(int width, int height)
{
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 100, 100, width, height,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(CommonFiles, AppFolderIsTheProgramsFolder)
{
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring expected(program);
    expected.erase(expected.rfind(L'\\') + 1);
    std::string folder = GetAppFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ('\\', folder.back());
    EXPECT_EQ(expected, std::wstring(folder.begin(), folder.end()));
}

TEST(CommonFiles, CreateDirectoriesOutermostFirstThenFalse)
{
    // ASCII: under the test locale Wine cannot make non-ASCII Unix file names.
    std::string base = ScratchFolder() + "tree";
    for (const char* leftover : {"\\b\\c", "\\b", ""})
        RemoveDirectoryA((base + leftover).c_str());
    // The outer folders exist after the call; the last one is created last.
    EXPECT_TRUE(CreateDirectories(base + "\\b\\c"));
    DWORD attributes = GetFileAttributesA((base + "\\b\\c").c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(CreateDirectories(base + "\\b\\c"));
    EXPECT_TRUE(FileExists(FixturePath("region.bmp")));
    EXPECT_FALSE(FileExists(base + "\\b\\c\\none.txt"));
    EXPECT_FALSE(FileExists(base));  // a folder does not open as a file
}

TEST(Pictures, BmpThroughLoadImageOthersThroughThePictureDecoder)
{
    auto expected = PixelsOf(LoadFixture("region.bmp"));
    ASSERT_EQ(12u, expected.size());
    EXPECT_EQ(kMagenta, expected[0][0]);
    EXPECT_EQ(RGB(10, 120, 200), expected[0][5]);
    for (const char* name : {"REGION.BMP", "region.png"}) {
        HBITMAP bitmap = LoadFixture(name);
        DIBSECTION section;
        // LoadImage gives a DIB section; the decoder's bitmap is copied.
        EXPECT_EQ(sizeof section, static_cast<size_t>(GetObject(bitmap, sizeof section, &section)));
        EXPECT_EQ(expected, PixelsOf(bitmap)) << name;
        DeleteObject(bitmap);
    }
    CBitmap bitmap;
    EXPECT_FALSE(LoadBitmapFile(FixturePath("missing.png"), bitmap));
    EXPECT_FALSE(LoadBitmapFile(FixturePath("canonical.xml"), bitmap));
    EXPECT_FALSE(bitmap.GetSafeHandle());
}

// A BMP file of 5 x 3 pixels at the depth, rows bottom-up unless the height
// is negative, with a grey ramp palette for the paletted depths.
std::string WriteBmp(const std::string& name, WORD bits, int height, DWORD compression = BI_RGB)
{
    const int width = 5, rows = height < 0 ? -height : height;
    const DWORD colours = bits <= 8 ? 1u << bits : 0;
    const DWORD stride = (width * bits + 31) / 32 * 4;
    std::vector<BYTE> pixels(stride * rows);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<BYTE>(i * 37 + 11);
    if (compression == BI_RLE8)  // two rows of runs and the end mark
        pixels = {5, 1, 0, 0, 5, 2, 0, 0, 5, 3, 0, 1};
    BITMAPINFOHEADER info = {sizeof info, width, height, 1, bits, compression,
                             static_cast<DWORD>(pixels.size()), 2835, 2835, 0, 0};
    BITMAPFILEHEADER header = {0x4D42, 0, 0, 0,
                               static_cast<DWORD>(sizeof header + sizeof info + colours * sizeof(RGBQUAD))};
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    const std::string path = ScratchFolder() + name;
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(&header, sizeof header, 1, file);
    fwrite(&info, sizeof info, 1, file);
    for (DWORD i = 0; i < colours; ++i) {
        const BYTE level = static_cast<BYTE>(i * 255 / (colours - 1));
        const RGBQUAD entry = {level, static_cast<BYTE>(255 - level), static_cast<BYTE>(i * 16), 0};
        fwrite(&entry, sizeof entry, 1, file);
    }
    fwrite(pixels.data(), 1, pixels.size(), file);
    fclose(file);
    return path;
}

// Plain files are read directly, other forms by the system's loader; either
// way the bitmap is the DIB section that LoadImage makes of the file.
TEST(Pictures, BmpFormsGiveTheBitmapLoadImageGives)
{
    const struct Case
    {
        const char* name;
        WORD bits;
        int height;
        DWORD compression;
    } cases[] = {
        {"plain24.bmp", 24, 3, BI_RGB}, {"plain32.bmp", 32, 3, BI_RGB}, {"plain8.bmp", 8, 3, BI_RGB},
        {"plain4.bmp", 4, 3, BI_RGB},   {"plain1.bmp", 1, 3, BI_RGB},   {"topdown.bmp", 24, -3, BI_RGB},
        {"rle8.bmp", 8, 2, BI_RLE8},
    };
    for (const Case& c : cases) {
        const std::string path = WriteBmp(c.name, c.bits, c.height, c.compression);
        HANDLE system = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
        ASSERT_TRUE(system) << c.name;
        CBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFile(path, bitmap)) << c.name;
        DIBSECTION expected = {}, actual = {};
        ASSERT_EQ(sizeof expected, static_cast<size_t>(GetObject(system, sizeof expected, &expected))) << c.name;
        ASSERT_EQ(sizeof actual, static_cast<size_t>(GetObject(bitmap, sizeof actual, &actual))) << c.name;
        EXPECT_EQ(expected.dsBm.bmWidth, actual.dsBm.bmWidth) << c.name;
        EXPECT_EQ(expected.dsBm.bmHeight, actual.dsBm.bmHeight) << c.name;
        EXPECT_EQ(expected.dsBm.bmBitsPixel, actual.dsBm.bmBitsPixel) << c.name;
        EXPECT_EQ(PixelsOf(static_cast<HBITMAP>(system)), PixelsOf(bitmap)) << c.name;
        DeleteObject(system);
        DeleteFileA(path.c_str());
    }
}

// Files whose header, colour table or pixels reach past their end fail the
// load: the system's loader, which reads where the header points, never
// sees them. The first is a file that took the lobby down inside it.
TEST(Pictures, DamagedBmpFilesFailTheLoad)
{
    const auto put32 = [](std::string& f, size_t at, DWORD value) { memcpy(&f[at], &value, sizeof value); };
    std::string good;
    ASSERT_TRUE(ReadFileBytes(WriteBmp("good.bmp", 24, 3), 1 << 20, good));
    std::string rle;
    ASSERT_TRUE(ReadFileBytes(WriteBmp("rle.bmp", 8, 2, BI_RLE8), 1 << 20, rle));
    const struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"rows at the last offset", [&] {
             std::string f = good.substr(0, 54);
             put32(f, 18, 4), put32(f, 22, 1), f[28] = 32;  // 4 x 1 at 32 bits: 70 bytes
             put32(f, 10, 0xFFFFFFFFu);
             return f + std::string(16, '\x5A');
         }()},
        {"rows far behind", [&] { std::string f = good; put32(f, 10, 0x7FFFFFF0u); return f; }()},
        {"rows cut", good.substr(0, good.size() - 1)},
        {"top-down rows cut", [&] { std::string f = good; put32(f, 22, static_cast<DWORD>(-3)); f.pop_back(); return f; }()},
        {"colour table past the end", [&] { std::string f = good; put32(f, 46, 0x40000000u); return f; }()},
        {"header longer than the file", [&] { std::string f = good; put32(f, 14, 124); return f.substr(0, 100); }()},
        {"run lengths past the end", [&] { std::string f = rle; put32(f, 34, 0x10000u); return f; }()},
    };
    for (const Case& c : cases) {
        const std::string path = ScratchFolder() + "damaged.bmp";
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        fclose(file);
        CBitmap bitmap;
        EXPECT_FALSE(LoadBitmapFile(path, bitmap)) << c.name;
        EXPECT_FALSE(bitmap.GetSafeHandle()) << c.name;
        DeleteFileA(path.c_str());
    }
}

// The system's picture decoder fills what a cut picture lacks with pixels of
// its own: only whole pictures reach it. Each file's name ends in other than
// "bmp", so that it goes to the decoder whatever it holds.
TEST(Pictures, OnlyWholePicturesReachThePictureDecoder)
{
    std::string bmp, png;
    ASSERT_TRUE(ReadFileBytes(WriteBmp("whole.bmp", 24, 3), 1 << 20, bmp));
    ASSERT_TRUE(ReadFileBytes(FixturePath("region.png"), 1 << 20, png));
    // The small header (BITMAPCOREHEADER) claiming 80 x 20 at 24 bits, and
    // the first four bytes of the pixels.
    const std::string smallHeader("BM\x1E\0\0\0\0\0\0\0\x1A\0\0\0\x0C\0\0\0\x50\0\x14\0\x01\0\x18\0\xFF\xFF\xFF\xFF", 30);
    const struct Case
    {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole BMP", bmp, true},
        {"whole PNG", png, true},
        {"BMP cut after its header", bmp.substr(0, 54), false},
        {"BMP cut inside its last row", bmp.substr(0, bmp.size() - 1), false},
        {"small header claiming 80 x 20 in 30 bytes", smallHeader, false},
        {"PNG cut before its end chunk", png.substr(0, png.size() - 12), false},
    };
    const std::string path = ScratchFolder() + "picture.pic";
    for (const Case& c : cases) {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        fclose(file);
        CBitmap bitmap;
        EXPECT_EQ(c.whole, LoadPictureFile(path, bitmap)) << c.name;
        EXPECT_EQ(c.whole, LoadPictureObject(path) != nullptr) << c.name;
    }
    DeleteFileA(path.c_str());
}

TEST(Pictures, DrawTransparentBitmapLeavesKeyPixelsUntouched)
{
    HBITMAP source = LoadFixture("region.bmp");
    auto sourcePixels = PixelsOf(source);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        int width = 20 * scale, height = 12 * scale;
        HDC screen = GetDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(screen, width + 4, height + 4);
        ReleaseDC(nullptr, screen);
        HDC targetDC = CreateCompatibleDC(nullptr);
        HDC sourceDC = CreateCompatibleDC(nullptr);
        HGDIOBJ oldTarget = SelectObject(targetDC, target);
        HGDIOBJ oldSource = SelectObject(sourceDC, source);
        HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
        RECT all = {0, 0, width + 4, height + 4};
        FillRect(targetDC, &all, green);
        DeleteObject(green);
        EXPECT_TRUE(DrawTransparentBitmap(targetDC, 2, 2, width, height, sourceDC, 0, 0, 20, 12,
                                          kMagenta));
        EXPECT_FALSE(DrawTransparentBitmap(targetDC, 2, 2, 0, height, sourceDC, 0, 0, 20, 12,
                                           kMagenta));
        SelectObject(sourceDC, oldSource);
        SelectObject(targetDC, oldTarget);
        DeleteDC(sourceDC);
        DeleteDC(targetDC);

        auto drawn = PixelsOf(target);
        for (int y = 0; y < height + 4; ++y)
            for (int x = 0; x < width + 4; ++x) {
                bool inside = x >= 2 && y >= 2 && x < width + 2 && y < height + 2;
                COLORREF from = inside ? sourcePixels[(y - 2) / scale][(x - 2) / scale] : kMagenta;
                COLORREF want = from == kMagenta ? RGB(0, 200, 0) : from;
                ASSERT_EQ(want, drawn[y][x]) << "pixel " << x << "," << y;
            }
        DeleteObject(target);
    }
    DeleteObject(source);
}

TEST(WindowRegions, BitmapRegionLeavesOutExactlyTheMagentaPixels)
{
    HBITMAP bitmap = LoadFixture("region.bmp");
    auto pixels = PixelsOf(bitmap);
    HWND window = CreateTestWindow(20, 12);
    ASSERT_TRUE(window);
    ASSERT_TRUE(SetWindowRgn(window, CreateRegionFromBitmap(bitmap, kMagenta, kMagenta), FALSE));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(window, region));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 22; ++x) {
            bool opaque = y < 12 && x < 20 && pixels[y][x] != kMagenta;
            EXPECT_EQ(opaque, PtInRegion(region, x, y) != FALSE) << "pixel " << x << "," << y;
        }
    DeleteObject(region);
    DestroyWindow(window);

    // A source rectangle: its top left is the region's origin.
    RECT hole = {7, 4, 13, 8};
    region = CreateRegionFromBitmap(bitmap, kMagenta, kMagenta, &hole);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixels[y + 4][x + 7] != kMagenta, PtInRegion(region, x, y) != FALSE);
    DeleteObject(region);
    DeleteObject(bitmap);
}

TEST(WindowRegions, ManyRunsAreJoinedBatchByBatch)
{
    // A checkerboard: 100 runs a row, 5000 in all, over two batches.
    const int size = 100;
    BITMAPINFO format = {};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP board = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(board);
    auto* pixel = static_cast<DWORD*>(bits);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixel[y * size + x] = (x + y) % 2 ? 0xFF00FF : 0x336699;
    HRGN region = CreateRegionFromBitmap(board, kMagenta, kMagenta);
    ASSERT_TRUE(region);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ((x + y) % 2 == 0, PtInRegion(region, x, y) != FALSE) << x << "," << y;
    // A tolerance widens the key to a range per colour value: this one takes
    // both colours of the board, so nothing is left.
    HRGN none = CreateRegionFromBitmap(board, RGB(0x30, 0x00, 0x90), RGB(0xFF, 0x66, 0xFF));
    RECT box;
    EXPECT_EQ(NULLREGION, GetRgnBox(none, &box));
    DeleteObject(none);
    DeleteObject(region);
    DeleteObject(board);
}

TEST(WindowRegions, CornerRegionCutsMagentaOnlyInTheCorners)
{
    const int width = 40, height = 30;
    HBITMAP skinBitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HDC skin = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(skin, skinBitmap);
    RECT all = {0, 0, width, height};
    FillRect(skin, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Inside the 10 x 10 corner areas...
    const POINT cut[] = {{0, 0}, {1, 0}, {0, 1}, {9, 9}, {39, 0}, {30, 9}, {0, 29}, {39, 29}, {35, 25}};
    // ...and just outside them, or far from them.
    const POINT kept[] = {{10, 0}, {0, 10}, {29, 0}, {29, 29}, {39, 19}, {20, 15}};
    for (const POINT& p : cut)
        SetPixel(skin, p.x, p.y, kMagenta);
    for (const POINT& p : kept)
        SetPixel(skin, p.x, p.y, kMagenta);
    SetPixel(skin, 2, 2, RGB(254, 0, 255));

    HWND window = CreateTestWindow(width, height);
    ASSERT_TRUE(window);
    HRGN region = CreateCornerRegion(window, skin);
    int outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            outside += !PtInRegion(region, x, y);
    EXPECT_EQ(static_cast<int>(sizeof cut / sizeof cut[0]), outside);
    for (const POINT& p : cut)
        EXPECT_FALSE(PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    DeleteObject(region);

    HRGN plain = CreateCornerRegion(window, nullptr);
    RECT box;
    EXPECT_EQ(SIMPLEREGION, GetRgnBox(plain, &box));
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(0, box.top);
    EXPECT_EQ(width, box.right);
    EXPECT_EQ(height, box.bottom);
    DeleteObject(plain);
    DestroyWindow(window);
    SelectObject(skin, old);
    DeleteDC(skin);
    DeleteObject(skinBitmap);
}

TEST(Windows, BringWindowToFrontFromAnotherThreadsForeground)
{
    // Another thread's window holds the foreground, as another program's would.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND other = nullptr;
    std::pair<HWND*, HANDLE> state(&other, ready);
    DWORD otherThread = 0;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* context) -> DWORD {
            auto* state = static_cast<std::pair<HWND*, HANDLE>*>(context);
            HWND window = CreateTestWindow(50, 50);
            ShowWindow(window, SW_SHOW);
            SetForegroundWindow(window);
            *state->first = window;
            SetEvent(state->second);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
            DestroyWindow(window);
            return 0;
        },
        &state, 0, &otherThread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 10000));
    EXPECT_EQ(other, GetForegroundWindow());

    HWND window = CreateTestWindow(50, 50);
    ASSERT_TRUE(window);
    ShowWindow(window, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(window));
    EXPECT_TRUE(BringWindowToFront(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(window, GetForegroundWindow());
    // Already in front: the same thread brings it again.
    EXPECT_TRUE(BringWindowToFront(window));

    PostThreadMessageW(otherThread, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(ready);
    DestroyWindow(window);
}

// A room's question brings the lobby to the front while a box already
// holds its main window disabled: the box comes to the front, not the main
// window over it.
TEST(Windows, BringWindowToFrontBringsTheBoxTheWindowWaitsOn)
{
    HWND main = CreateTestWindow(300, 300);
    ASSERT_TRUE(main);
    ShowWindow(main, SW_SHOW);
    HWND box = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 150, 150, 100, 60, main, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(box);
    ShowWindow(box, SW_SHOW);
    SetActiveWindow(box);
    EnableWindow(main, FALSE);  // as the box's modal loop does

    EXPECT_TRUE(BringWindowToFront(main));
    EXPECT_EQ(box, GetForegroundWindow());
    // The main window lies below the box, as the system orders them.
    bool mainBelow = false;
    for (HWND below = GetWindow(box, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        mainBelow = mainBelow || below == main;
    EXPECT_TRUE(mainBelow);

    EnableWindow(main, TRUE);
    DestroyWindow(box);
    DestroyWindow(main);
}

TEST(Members, GetMemberTitle)
{
    std::time_t now = std::time(nullptr);
    struct Case
    {
        int level;
        std::time_t expiry;
        const char* title;
    } cases[] = {
        {1, -1, "金卡会员"},          {2, -1, "白金卡会员"},   {3, -1, "GM"},
        {2, now + 3600, "白金卡会员"}, {2, now - 3600, "普通用户"}, {2, 0, "普通用户"},
        {0, -1, "普通用户"},          {4, -1, "普通用户"},     {-1, -1, "普通用户"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.title, GetMemberTitle(c.level, c.expiry)) << c.level << ", " << c.expiry;
}

TEST(GlobalBlocks, GlobalCopyHoldsTheBytesThenZerosOrIsRefused)
{
    struct Case { std::string bytes; size_t blockSize; bool made; };
    const Case cases[] = {
        {"abc", 3, true},
        {"abc", 6, true},
        {"", 4, true},
        {std::string("a\0b", 3), 3, true},
        {"abc", 2, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        HGLOBAL block = GlobalCopy(c.bytes.data(), c.bytes.size(), c.blockSize);
        ASSERT_EQ(c.made, block != nullptr) << c.bytes << ", " << c.blockSize;
        if (!block)
            continue;
        EXPECT_EQ(c.blockSize, GlobalSize(block));
        const char* memory = static_cast<const char*>(GlobalLock(block));
        ASSERT_NE(nullptr, memory);
        EXPECT_NE(static_cast<const void*>(block), memory) << "a movable block's handle is not its address";
        std::string expected = c.bytes + std::string(c.blockSize - c.bytes.size(), '\0');
        EXPECT_EQ(expected, std::string(memory, c.blockSize)) << c.bytes << ", " << c.blockSize;
        GlobalUnlock(block);
        GlobalFree(block);
    }
}
