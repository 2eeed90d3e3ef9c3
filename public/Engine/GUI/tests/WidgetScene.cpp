/*
 * Builds a small engine around each test and takes it down again. SetUp turns the images from the
 * virtual hooks into packed words, writes them behind the raw resources into one pack file, and
 * enters each byte range in a database that the resource and animation objects open. It then
 * creates the view manager and the mouse and puts its own clock and glyph renderer in place, with
 * a message recorder where there is no Windows. The clock value and the recorded messages are
 * statics that outlive a test, so SetUp resets them.
 */
#include "WidgetScene.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Engine/EngineSingletons.h"
#include "Engine/GlyphCache.h"
#include "Engine/SingletonSlots.h"
#include "GameDatabase.h"
#include "Image/PackedImage.h"
#include "Pack/DataBase.h"
#include "Pack/PackTables.h"
#include "Pack/Res.h"

namespace fixture {
namespace {

using engine::image::PackedWord;

#if !defined(_WIN32)
std::vector<SentMessage>& Recorded()
{
    static std::vector<SentMessage> sent;
    return sent;
}

void Record(void*, unsigned message, uintptr_t, intptr_t lParam)
{
    Recorded().push_back({message, lParam});
}
#endif

// The image as the packs store it: each row's opaque runs copied, the
// transparent ones skipped.
std::vector<unsigned char> PackedBytes(const PackImage& image)
{
    // The words start with the width and height. A 40-wide row with 4 transparent pixels in front
    // then becomes: skip 4, copy 36, the 36 colours, next row.
    std::vector<uint16_t> words{static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height)};
    for (int y = 0; y < image.height; ++y)
    {
        int x = 0;
        while (x < image.width)
        {
            const bool key = image.pixel(x, y) == COLOR_KEY;
            // The first comparison is of pixel x with itself, so a run has at least one pixel and
            // the outer loop always moves on.
            int end = x;
            while (end < image.width && (image.pixel(end, y) == COLOR_KEY) == key)
                ++end;
            if (key)
                words.push_back(PackedWord(engine::image::kPackedSkip, end - x));
            else
            {
                words.push_back(PackedWord(engine::image::kPackedCopy, end - x));
                for (int i = x; i < end; ++i)
                    words.push_back(image.pixel(i, y));
            }
            x = end;
        }
        words.push_back(PackedWord(engine::image::kPackedNextRow, 0));
    }
    words.push_back(PackedWord(engine::image::kPackedEnd, 0));
    std::vector<unsigned char> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Returned by reference so that a test can write Now() += 51, while the clock lambda, which
// captures nothing, reads the same variable.
uint32_t& WidgetSceneClockValue()
{
    static uint32_t now = 1000;
    return now;
}

// Each character's cell gets one inked pixel, its top-left corner.
bool InkCorner(const engine::GlyphRequest& request, uint16_t* cell)
{
    for (int i = 0; i < request.width * request.height; ++i)
        cell[i] = i == 0 ? static_cast<uint16_t>(request.colour) : COLOR_KEY;
    return true;
}

}  // namespace

PackImage Plain(const std::string& id, int width, int height, uint16_t colour)
{
    return {id, width, height, [colour](int, int) { return colour; }};
}

uint32_t& WidgetScene::Now()
{
    return WidgetSceneClockValue();
}

void WidgetScene::SetUp()
{
    engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
    std::filesystem::create_directories("game");
    std::filesystem::create_directories("hall\\data");
    std::vector<PackBytes> resources = Resources();
    for (const PackImage& image : Images())
    {
        const std::vector<unsigned char> bytes = PackedBytes(image);
        resources.push_back({image.id, std::string(bytes.begin(), bytes.end())});
    }
    std::string rows;
    std::ofstream pack("game\\widgets.pak", std::ios::binary);
    size_t offset = 0;
    for (const PackBytes& resource : resources)
    {
        pack << resource.bytes;
        // The range is a start and an exclusive end: resources of 10 and 6 bytes get 0 to 10 and
        // 10 to 16. Ids are put between the quotes as they are, so they must not contain an
        // apostrophe.
        rows += "INSERT INTO RESTABLE VALUES ('" + resource.id + "', '\\widgets.pak', " + std::to_string(offset) +
                ", " + std::to_string(offset + resource.bytes.size()) + ");";
        offset += resource.bytes.size();
    }
    // Closing flushes the bytes to disk before the resources are read from the file.
    pack.close();
    for (const AniRow& row : Animations())
        rows += "INSERT INTO ANITABLE VALUES ('" + row.id + "', " + std::to_string(row.delay) + ", " +
                std::to_string(row.number) + ", " + std::to_string(row.x) + ", " + std::to_string(row.y) + ", 0, 0, " +
                std::to_string(row.autoStop ? 1 : 0) + ", '');";
    // On failure this leaves SetUp at once, and googletest does not run the test body.
    ASSERT_TRUE(CreateGameDatabase("game\\game.mdb", rows));

    m_pResources = new CRes("game\\game.mdb", "hall\\");
    m_pAniTable = new CPackAniDataBase("game\\game.mdb");
    SetAniDataBase(m_pAniTable);
    engine::ResourceSlot() = m_pResources;
#if defined(_WIN32)
    HWND window = m_host.Handle();
#else
    // The native view draws nowhere; the handle only has to exist.
    static int windowStandIn;
    HWND window = reinterpret_cast<HWND>(&windowStandIn);
    m_sender = engine::SetHostMessageSender(Record);
#endif
    ASSERT_NE(0, AfxCreateViewManager(800, 600, window));
    AfxSetScreenWidth(800);
    AfxSetScreenHeight(600);
    Now() = 1000;
    m_clock = engine::SetWidgetClock([] { return WidgetSceneClockValue(); });
    engine::ResetWidgetRecords();
    // Glyphs cached under another renderer would otherwise be reused and InkCorner not asked for
    // them.
    engine::EmptyGlyphCaches();
    engine::SetGlyphRenderer(InkCorner);
    m_bStandInGlyphs = true;
    m_pMouse = AfxCreateMouse();
    Clear();
    // Comes last, so that messages sent while the scene was being built do not count as the
    // test's.
    ForgetSent();
}

void WidgetScene::TearDown()
{
    // The widgets go first, while the mouse and the view manager still exist. The shared pointers
    // are cleared before the objects behind them are deleted, so that none is left dangling.
    Frame().DeleteAll();
    engine::FreeMouse();
    AfxDeleteViewManager();
    engine::ResourceSlot() = nullptr;
    SetAniDataBase(nullptr);
    delete m_pAniTable;
    delete m_pResources;
    engine::SetWidgetClock(m_clock);
#if !defined(_WIN32)
    engine::SetHostMessageSender(m_sender);
#endif
    engine::ResetWidgetRecords();
    AfxReleaseDataBase(nullptr);
    UseSystemGlyphs();
}

void WidgetScene::UseSystemGlyphs()
{
    // A test may already have switched over, in which case the call from TearDown has nothing to
    // do.
    if (!m_bStandInGlyphs)
        return;
    engine::SetGlyphRenderer(nullptr);
    engine::EmptyGlyphCaches();
    m_bStandInGlyphs = false;
}

void WidgetScene::Clear(uint16_t colour)
{
    SURFACE& render = Render();
    for (int y = 0; y < render.GetHeight(); ++y)
        for (int x = 0; x < render.GetWidth(); ++x)
            render.SetPixel(x, y, colour);
}

void WidgetScene::PlaceMouse(int x, int y)
{
#if defined(_WIN32)
    // The host window stands at the screen's top-left corner.
    SetCursorPos(x, y);
#endif
    m_pMouse->SetMousePos(x, y);
}

std::vector<SentMessage> WidgetScene::Sent()
{
#if defined(_WIN32)
    // Posted messages reach the recorder only when the queue is pumped.
    HostWindow::Pump();
    std::vector<SentMessage> sent;
    // Windows sends messages of its own. Its WM_SETCURSOR carries a window and a hit code, so only
    // one with both parameters zero counts; of the rest, only those from WM_USER up do.
    for (const HostMessage& got : HostWindow::Messages())
        if (got.message == WM_SETCURSOR ? got.wParam == 0 && got.lParam == 0 : got.message >= WM_USER)
            sent.push_back({got.message, got.lParam});
    return sent;
#else
    return Recorded();
#endif
}

std::vector<unsigned> WidgetScene::SentIds()
{
    std::vector<unsigned> ids;
    for (const SentMessage& message : Sent())
        ids.push_back(message.message);
    return ids;
}

void WidgetScene::ForgetSent()
{
#if defined(_WIN32)
    // Pumping first delivers what is still queued, which would otherwise turn up in the next
    // Sent().
    HostWindow::Pump();
    HostWindow::Messages().clear();
#else
    Recorded().clear();
#endif
}

}  // namespace fixture
