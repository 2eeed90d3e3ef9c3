// The stage of the widget tests: a private folder with a game database
// whose packs hold the test's images and animation rows, the resources
// and the view manager over them (in a host window on Windows), a mouse,
// a clock the test sets, and the host messages and error boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/EngineSingletons.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/Area.h"
#include "GUI/Frame/ChainManager.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"
#include "Input/Mouse.h"
#include "TableFiles.h"
#include "TestSingletons.h"
#if defined(_WIN32)
#  include "HostWindow.h"
#endif

class CPackAniDataBase;
class CRes;

namespace fixture {

// One pack image: its id, size and the colour of each pixel (COLOR_KEY
// for transparent ones).
struct PackImage
{
    std::string id;
    int width;
    int height;
    std::function<uint16_t(int x, int y)> pixel;
};

// A plain image of one colour.
PackImage Plain(const std::string& id, int width, int height, uint16_t colour);

// A resource of the packs stored as it stands (a GIF file's bytes).
struct PackBytes
{
    std::string id;
    std::string bytes;
};

// One ANITABLE row.
struct AniRow
{
    std::string id;
    int delay;
    int number;
    int x;
    int y;
    bool autoStop;
};

// A message that reached the host window.
struct SentMessage
{
    unsigned message;
    intptr_t lParam;
};

class WidgetScene : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // What the packs hold; the scene's own unless a test adds to it.
    virtual std::vector<PackImage> Images() { return {}; }
    virtual std::vector<AniRow> Animations() { return {}; }
    virtual std::vector<PackBytes> Resources() { return {}; }

    SURFACE& Render() { return *AfxGetViewManager()->GetRenderSurface(); }
    void Clear(uint16_t colour = 0);
    // The time that the widgets' clock gives.
    static uint32_t& Now();
    // Places the mouse (the system cursor on Windows) in the view.
    void PlaceMouse(int x, int y);
    // The host messages since the scene began (or the last Forget).
    std::vector<SentMessage> Sent();
    std::vector<unsigned> SentIds() ;
    void ForgetSent();
    std::vector<std::string>& Boxes() { return BoxRecorder::Texts(); }
    // Text through the system's glyphs instead of the scene's stand-in,
    // which inks only the top-left pixel of each byte's half cell.
    void UseSystemGlyphs();

    CChainManager& Frame() { return *AfxGetChainManager(); }
    QMouse* m_pMouse = nullptr;

private:
    TempFolder m_folder;
    BoxRecorder m_boxes;
#if defined(_WIN32)
    HostWindow m_host;
#endif
    CRes* m_pResources = nullptr;
    CPackAniDataBase* m_pAniTable = nullptr;
    engine::MillisecondClock m_clock = nullptr;
    engine::HostMessageSender m_sender = nullptr;
    bool m_bStandInGlyphs = false;
};

}  // namespace fixture
