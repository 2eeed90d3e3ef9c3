// The animated widgets: the gauge and its fading lost part, the two
// faders that end and destroy themselves inside the chain's walk, frame
// sprites from the animation table, and GIF sprites.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GUI/Animation/Energy.h"
#include "GUI/Animation/FaderSprite.h"
#include "GUI/Animation/FaderText.h"
#include "GUI/Animation/GifSprite.h"
#include "GUI/Animation/Sprite.h"
#include "GUI/Frame/AreaChain.h"
#include "WidgetScene.h"
#if defined(_WIN32)
#  include "Sound/SoundSlots.h"
#endif

namespace {

// Drives the animated widgets by drawing them by hand and reading back pixels, frame numbers and
// the messages sent to the host. The fixture supplies small images whose colour tells which frame
// was drawn, plus a table of frame times and offsets. Time stands still until a test adds to
// Now(), so a frame change takes one draw that starts the widget's clock, a jump of the clock and
// a second draw. Widgets put into a chain are drawn through Frame().ShowAll, which is also where
// the faders end and leave it.
constexpr uint16_t kRed = 0x7C00;
constexpr uint16_t kGreen = 0x03E0;
constexpr uint16_t kBlue = 0x001F;

// The colour of frame i of a fixture sprite.
uint16_t FrameColour(int i)
{
    // 0x0421 has the lowest bit of each 5-bit colour channel set, so frame i is a grey of level i
    // + 1: 0x0421, 0x0842, 0x0C63. None of them is 0, so a drawn frame can be told from a cleared
    // screen.
    return static_cast<uint16_t>(0x0421 * (i + 1));
}

std::string FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string
    // and no error here, so a wrong fixture path shows up only when the image is loaded.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The overrides are the data that the tests count on: changing a size, a frame time or an offset
// here changes the numbers expected below.
class AnimationTest : public fixture::WidgetScene
{
public:
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images;
        char id[16];
        for (int i = 0; i < 4; ++i)
        {
            // Eight letters and two digits make a 10-character id, which fits the 16 bytes with
            // its terminator. Widgets are given the first eight and find the frames by the digits.
            std::snprintf(id, sizeof id, "GaugeBar%02d", i);
            images.push_back(fixture::Plain(id, 10, 69, FrameColour(i)));
        }
        // One pixel larger on each side than the 10 x 69 bar, so the back's corner shows just
        // outside the gauge's own rectangle.
        images.push_back(fixture::Plain("GaugeBck00", 12, 71, 0x4210));
        for (const char* name : {"Walker00", "Stopper0", "Mover000", "Keyhole0", "Trailer0"})
            for (int i = 0; i < 3; ++i)
            {
                // The painter below captures i by value, since it may run after the loop has
                // ended. The 2 x 2 key corner lets tests tell a skipped pixel from a painted one.
                std::snprintf(id, sizeof id, "%s%02d", name, i);
                // A transparent top-left corner in every frame.
                images.push_back({id, 8, 8, [i](int x, int y) {
                                      return x < 2 && y < 2 ? COLOR_KEY : FrameColour(i);
                                  }});
            }
        return images;
    }
    std::vector<fixture::AniRow> Animations() override
    {
        // As the tests use them, the columns after the id are the frame's time in ms, the number
        // of frames and the step to the right. The last one is true on the final cell of Walker
        // and Stopper, the two that are expected to end at a stop frame. Trailer has three images
        // but a count of 2.
        return {{"Walker0000", 100, 3, 0, 0, false}, {"Walker0001", 100, 3, 0, 0, false},
                {"Walker0002", 100, 3, 0, 0, true},  {"Stopper000", 50, 3, 0, 0, false},
                {"Stopper001", 50, 3, 0, 0, false},  {"Stopper002", 50, 3, 0, 0, true},
                {"Mover00000", 10, 3, 10, 0, false}, {"Mover00001", 10, 3, 10, 0, false},
                {"Mover00002", 10, 3, 10, 0, false}, {"Keyhole000", 0, 3, 0, 0, false},
                {"Keyhole001", 0, 3, 0, 0, false},   {"Keyhole002", 0, 3, 0, 0, false},
                {"Trailer000", 0, 2, 0, 0, false},   {"Trailer001", 0, 2, 0, 0, false}};
    }
    std::vector<fixture::PackBytes> Resources() override
    {
        return {{"AnimGif000", FileBytes(WIDGET_FIXTURES "/anim.gif")}};
    }

    // One step of a sprite: a draw that starts its clock, then a draw
    // after `wait` ms.
    template <class Widget>
    void Step(Widget& widget, uint32_t wait)
    {
        // Without this first draw the wait would not count, because the frame's time runs from a
        // draw and not from loading. Callers pass one ms more than the frame's time, 101 for
        // Walker's 100 and 11 for Mover's 10.
        widget.Show(&Render());
        Now() += wait;
        widget.Show(&Render());
    }
};

// The rectangle includes its right and bottom edges, so 100 to 168 gives a length of 69 rows. The
// bar empties from the top, and the number of empty rows is (200 - value) * 69 / 200 rounded down:
// value 100 gives 34.5, so 34, and value 150 gives 17.25, so 17.
TEST_F(AnimationTest, AGaugeShowsThePartOfItsValue)
{
    QEnergy gauge(100, 100, 109, 168);
    EXPECT_EQ(200, gauge.m_nMax);
    EXPECT_EQ(69, gauge.m_nLength);
    EXPECT_EQ(200, gauge.m_nEmpty);
    ASSERT_TRUE(gauge.LoadImages("GaugeBar", nullptr, nullptr));
    ASSERT_TRUE(gauge.LoadImages("GaugeBar", nullptr, nullptr));  // replaces the images
    // Still 4 after the second load, not 8: loading again does not append.
    EXPECT_EQ(4, gauge.m_nFrameCount);

    const struct
    {
        int value;
        int emptyRows;
    } cases[] = {{200, 0}, {100, 34}, {0, 69}, {150, 17}};
    for (const auto& c : cases)
    {
        gauge.SetEnergy(c.value);
        // SetEnergy alone does not repaint m_pBar. The clock has to move on so that the next Show
        // takes an animation step and composes the bar for the new value.
        Now() += 101;
        gauge.Show(&Render());  // the next animation step composes the bar
        int empty = 0;
        // The bound is tested first, so an entirely empty bar ends the scan at 69 and row 69,
        // which does not exist, is not read.
        while (empty < 69 && gauge.m_pBar->GetPixel(0, empty) == COLOR_KEY)
            ++empty;
        EXPECT_EQ(c.emptyRows, empty) << c.value;
    }
}

// The fade is counted in draws, not in time: the clock is not moved here at all. A level of 30
// after the first draw and 0 after the thirty-first fits a loss of one per draw. The two further
// draws check that the level stays at 0 and does not go negative.
TEST_F(AnimationTest, TheLostPartFadesOver31Draws)
{
    QEnergy gauge(100, 100, 109, 168);
    ASSERT_TRUE(gauge.LoadImages("GaugeBar", nullptr, nullptr));
    gauge.SetEnergy(200);
    gauge.Stop();
    // The drop from 200 to 0 is what creates a lost part to fade.
    gauge.SetEnergy(0);
    std::vector<int> levels;
    for (int draw = 0; draw < 33; ++draw)
    {
        gauge.Show(&Render());
        levels.push_back(gauge.m_nFlash);
    }
    EXPECT_EQ(30, levels.front());
    EXPECT_EQ(0, levels[30]);
    EXPECT_EQ(0, levels.back());
}

TEST_F(AnimationTest, GaugesWithoutFramesOrMaximumDrawSafely)
{
    QEnergy zero;
    // A gauge made by the default constructor gets its rectangle and its limits from Create, here
    // with nothing to divide the value by.
    zero.Create(0, 0, 9, 68, 0, 69, 0);
    ASSERT_TRUE(zero.LoadImages("GaugeBar", nullptr, nullptr));
    zero.SetEnergy(0);
    Now() += 101;
    zero.Show(&Render());
    EXPECT_EQ(COLOR_KEY, zero.m_pBar->GetPixel(0, 68));  // empty, no division by zero

    char back[] = "GaugeBck00";
    QEnergy frameless(50, 50, 59, 118);
    // A prefix without any frames is not an error: the call succeeds with a count of 0 and the
    // back is still drawn. It lands at (49, 49), one pixel up and left of the gauge at (50, 50).
    EXPECT_TRUE(frameless.LoadImages("NoFrames", nullptr, back));
    EXPECT_EQ(0, frameless.m_nFrameCount);
    frameless.Show(&Render());
    EXPECT_EQ(0x4210, Render().GetPixel(49, 49));

    EXPECT_FALSE(frameless.LoadImages("Short", nullptr, nullptr));
    ASSERT_EQ(1u, Boxes().size());
    // Position 0 means that the message starts with this text. What follows the file name is left
    // open, so the test does not depend on it.
    EXPECT_EQ(0u, Boxes()[0].find("Error ID to Load Sprite image!\nEnergy.cpp "));
}

// With 51 ms between draws and a frame time of 50, draw 0 shows frame 0 and starts the clock, draw
// 1 moves to frame 1, draw 2 starts the clock again, and draw 3 reaches stop frame 2. The fader
// ends there without drawing, which leaves the cleared pixel, 0.
TEST_F(AnimationTest, AFaderSpriteEndsAtItsStopFrame)
{
    QSprite sprite(0, 0, 7, 7, false, false);
    ASSERT_TRUE(sprite.LoadImages("Stopper0", 2, false));
    // The fader is made with new and not deleted here, since it destroys itself when it ends. The
    // pointer must not be used after that. The sprite stays on the stack and has to outlive the
    // fader, which only refers to it.
    auto* fader = new QFaderSprite(200, 200, &sprite, true);
    Frame().Add(fader, CHAIN_LAYER_TOP);
    std::vector<uint16_t> shown;
    // Each frame's time runs from the draw after the one that showed it.
    for (int draw = 0; draw < 4; ++draw)
    {
        Clear();
        Frame().ShowAll(&Render());
        // Image pixel (4, 4), clear of the transparent corner. The sprite's own rectangle is at
        // (0, 0), so this also shows that the fader's position decides.
        shown.push_back(Render().GetPixel(204, 204));
        Now() += 51;
    }
    EXPECT_EQ((std::vector<uint16_t>{FrameColour(0), FrameColour(1), FrameColour(1), 0}), shown);
    EXPECT_EQ(0, Frame().GetChain(CHAIN_LAYER_TOP)->GetCount());

    QFaderSprite empty(0, 0, nullptr, false);
    empty.Show(&Render());  // no sprite: nothing to draw
}

// The text is gone after 73 draws, before the 100 given as its last argument, because this pattern
// ends as soon as nothing is left to see.
TEST_F(AnimationTest, AFaderTextOfPattern0EndsWhenItHasFadedOut)
{
    char text[] = "+100";
    auto* fader = new QFaderText(text, 400, 300, 0xFFFF00, 0, 12, 100);
    Frame().Add(fader, CHAIN_LAYER_TOP);
    QAreaChain* chain = Frame().GetChain(CHAIN_LAYER_TOP);
    int draws = 0;
    // The limit of 200 draws turns a fader that never ends into a failed count instead of an
    // endless loop.
    while (chain->GetCount() > 0 && draws < 200)
    {
        Frame().ShowAll(&Render());
        ++draws;
    }
    EXPECT_EQ(73, draws);
}

// Guards the walk over the chain against a widget that deletes itself while being drawn. If the
// walk read the next link from the deleted one, the third fader would be skipped or freed memory
// would be read.
TEST_F(AnimationTest, TheChainDrawsAllThreeFadersWhenTheMiddleEnds)
{
    char text[] = "ab";
    // The middle one lives 5 draws, the others 100.
    QFaderText* faders[] = {new QFaderText(text, 100, 300, 0xFF0000, 0, 12, 100),
                            new QFaderText(text, 200, 300, 0x00FF00, 0, 12, 5),
                            new QFaderText(text, 300, 300, 0x0000FF, 0, 12, 100)};
    for (QFaderText* fader : faders)
        Frame().Add(fader, CHAIN_LAYER_BOTTOM);
    QAreaChain* chain = Frame().GetChain(CHAIN_LAYER_BOTTOM);
    for (int draw = 0; draw < 4; ++draw)
        Frame().ShowAll(&Render());
    EXPECT_EQ(3, chain->GetCount());
    for (QFaderText* fader : {faders[0], faders[2]})
        EXPECT_EQ(4, fader->m_nTick);
    // After this draw faders[1] points to a destroyed object, so the checks below touch only the
    // first and the third.
    Frame().ShowAll(&Render());  // the middle one's last draw
    EXPECT_EQ(2, chain->GetCount());
    EXPECT_EQ(5, faders[2]->m_nTick);  // drawn after it, that same frame
    Frame().ShowAll(&Render());
    EXPECT_EQ(6, faders[0]->m_nTick);
    EXPECT_EQ(6, faders[2]->m_nTick);
}

// Walker has three frames and stop frame 0, so the steps give 1, 2, 0, and the fourth step stays
// at 0 because the sprite has stopped. The single message shows that drawing a stopped sprite does
// not report the stop again.
TEST_F(AnimationTest, ASpriteStopsAtItsStopFrameAndTellsTheHostOnce)
{
    QSprite sprite(100, 100, 107, 107, false, false);
    ASSERT_TRUE(sprite.LoadImages("Walker00", 0, false));
    EXPECT_EQ(3, sprite.GetFrameCount());
    std::vector<int> frames;
    for (int step = 0; step < 4; ++step)
    {
        Step(sprite, 101);
        frames.push_back(sprite.m_nNowp);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0, 0}), frames);
    EXPECT_FALSE(sprite.IsPlaying());
    const std::vector<fixture::SentMessage> sent = Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(WM_SPRITE_STOP, sent[0].message);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&sprite), sent[0].lParam);

    // Stopped: frame 0 is drawn only with show-stopped.
    Clear();
    sprite.Show(&Render());
    EXPECT_EQ(0, Render().GetPixel(104, 104));
    sprite.m_bShowStopped = true;
    sprite.Show(&Render());
    EXPECT_EQ(FrameColour(0), Render().GetPixel(104, 104));

    QSprite quiet(0, 0, 7, 7, false, false);
    // The last argument, true, keeps the sprite from telling the host. The messages of the first
    // sprite are forgotten before it plays, so the empty list speaks for this one alone.
    ASSERT_TRUE(quiet.LoadImages("Walker00", 0, true));
    ForgetSent();
    for (int step = 0; step < 3; ++step)
        Step(quiet, 101);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_TRUE(Sent().empty());
}

// Playing backwards from frame 0 wraps to the last frame, 2. Next and Prev go up and down whatever
// m_bForward says: Next twice from 1 gives 2, then 0, and Prev from 0 gives 2.
TEST_F(AnimationTest, FramesCanBeChosenAndPlayedBackwards)
{
    QSprite sprite(0, 0, 7, 7, false, false);
    ASSERT_TRUE(sprite.LoadImages("Mover000", 0, false));
    sprite.m_bForward = false;
    Step(sprite, 11);
    EXPECT_EQ(2, sprite.m_nNowp);
    // Only 0 to 2 exist. An index past the end is ignored and not clamped or wrapped, and the
    // current frame stays.
    sprite.SetNowp(5);
    EXPECT_EQ(2, sprite.m_nNowp);
    sprite.SetNowp(1);
    EXPECT_EQ(1, sprite.m_nNowp);
    // The current image has to change together with the index, or the next draw would still show
    // the old frame.
    EXPECT_EQ(sprite.GetFrame(1)->pImage, sprite.m_pCurImage);
    sprite.Next();
    sprite.Next();
    EXPECT_EQ(0, sprite.m_nNowp);
    sprite.Prev();
    EXPECT_EQ(2, sprite.m_nNowp);

    // A sprite that has loaded nothing must survive stepping, choosing a frame and drawing. A
    // missing id makes LoadImages return false without a message box.
    QSprite none;
    none.Next();
    none.SetNowp(0);
    none.Show(&Render());
    EXPECT_EQ(nullptr, none.m_pCurImage);
    EXPECT_FALSE(none.LoadImages("Missing0", 0, false));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnimationTest, AMovingSpriteStaysOnTheScreen)
{
    QSprite sprite(785, 100, 792, 107, false, false);
    ASSERT_TRUE(sprite.LoadImages("Mover000", 0, false));
    sprite.m_bMove = true;
    Step(sprite, 11);
    EXPECT_EQ(795, sprite.m_rcArea.left);  // moved by 10
    EXPECT_TRUE(Sent().empty());
    Step(sprite, 11);  // 805 would be past 800
    // The left edge is what counts: at 795 the sprite already sticks out past 800 and still moves
    // there, but 805 would put it wholly outside. That step is not taken and the host is told,
    // while the sprite goes on playing.
    EXPECT_EQ(795, sprite.m_rcArea.left);
    EXPECT_EQ((std::vector<unsigned>{WM_SPRITE_STOP}), SentIds());
    EXPECT_TRUE(sprite.IsPlaying());

    // Going left, partly off the left edge: it keeps moving.
    QSprite left(0, 100, 19, 107, false, false);
    ASSERT_TRUE(left.LoadImages("Mover000", 0, false));
    left.m_bMove = true;
    left.m_bForward = false;
    // GetFrame hands out the sprite's own cells, so the changed offsets take effect. Two steps of
    // -5 give -10, so playing backwards does not turn the sign of an offset.
    for (QAniCell* cell : {left.GetFrame(0), left.GetFrame(1), left.GetFrame(2)})
        cell->nOffsetX = -5;
    Step(left, 11);
    Step(left, 11);
    EXPECT_EQ(-10, left.m_rcArea.left);
    // Still only the message of the first sprite: leaving partly over the left edge reports
    // nothing.
    EXPECT_EQ(1u, Sent().size());
}

TEST_F(AnimationTest, AMovingFaderSpriteEndsAtTheScreensEdge)
{
    QSprite sprite(0, 0, 7, 7, false, false);
    ASSERT_TRUE(sprite.LoadImages("Mover000", 0, false));
    // The flag is set on the sprite, but it is the fader's position, 785, that moves. The sprite
    // alone would only report the edge and play on; inside the fader the same edge ends it.
    sprite.m_bMove = true;
    auto* fader = new QFaderSprite(785, 300, &sprite, true);
    Frame().Add(fader, CHAIN_LAYER_TOP);
    for (int draw = 0; draw < 4; ++draw)
    {
        Frame().ShowAll(&Render());
        Now() += 11;
    }
    // 795 on the second step, 805 is past the edge on the fourth draw.
    EXPECT_EQ(0, Frame().GetChain(CHAIN_LAYER_TOP)->GetCount());
}

// The corner is sqrt(400 * 400 + 300 * 300) = 500 pixels from the centre and gets volume 0. The
// volume falls evenly up to there, so 250 pixels to the right is half the way and gives 50.
TEST_F(AnimationTest, TheSoundFallsWithTheDistanceFromTheCentre)
{
    QSprite sprite;
    sprite.Show(&Render());  // the first draw measures the screen
    EXPECT_EQ(100, engine::DistanceVolume(400, 300));
    EXPECT_EQ(0, engine::DistanceVolume(0, 0));
    EXPECT_EQ(0, engine::DistanceVolume(800, 600));
    EXPECT_EQ(50, engine::DistanceVolume(400 + 250, 300));
}

// The hit test looks at the image as well as the rectangle: (15, 15) is image pixel (5, 5) and
// painted, (10, 10) is in the key corner, and x = 18 is past the inclusive right edge, 17. With
// image type 4 even a painted pixel is not hit.
TEST_F(AnimationTest, HittingASpriteDependsOnItsType)
{
    QSprite sprite(10, 10, 17, 17, false, false);
    ASSERT_TRUE(sprite.LoadImages("Keyhole0", 2, false));
    Frame().Add(&sprite, CHAIN_LAYER_BOTTOM);
    EXPECT_TRUE(sprite.IsPointed(15, 15));
    EXPECT_FALSE(sprite.IsPointed(10, 10));  // a key pixel
    EXPECT_FALSE(sprite.IsPointed(18, 15));
    sprite.m_nImageType = 4;
    EXPECT_FALSE(sprite.IsPointed(15, 15));
}

TEST_F(AnimationTest, ATrailSpriteDrawsTheFramesBeforeTheCurrentOne)
{
    // The fifth argument, true, turns the trail on. Frame 0 is drawn first and frame 1 over it, so
    // at alpha 32 only frame 1's colour is left at (4, 4).
    QSprite sprite(0, 0, 7, 7, true, false);
    ASSERT_TRUE(sprite.LoadImages("Trailer0", 0, false));
    DRAW_FX opaque{};
    opaque.nEffect = FX_TRANS;
    opaque.nAlpha = 32;
    sprite.SetDrawFX(opaque);
    sprite.SetNowp(1);
    // Stopped but still shown, the sprite cannot move on to another frame between choosing frame 1
    // and the check.
    sprite.Stop();
    sprite.m_bShowStopped = true;
    // A red ground makes the key corner visible as untouched, which a black one would not show as
    // clearly.
    Clear(kRed);
    sprite.Show(&Render());
    EXPECT_EQ(FrameColour(1), Render().GetPixel(4, 4));
    EXPECT_EQ(kRed, Render().GetPixel(0, 0));
}

TEST_F(AnimationTest, AGifPlaysItsComposedFramesFromAPackAndAFile)
{
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before it is loaded. The sprite is later given the name without the folder.
    std::ofstream("game\\anim.gif", std::ios::binary) << FileBytes(WIDGET_FIXTURES "/anim.gif");
    for (bool fromFile : {false, true})
    {
        QGifSprite gif(0, 0, 7, 5);
        ASSERT_TRUE(gif.LoadImages(fromFile ? "anim.gif" : "AnimGif000", fromFile, false)) << fromFile;
        ASSERT_EQ(3, gif.GetFrameCount());
        EXPECT_EQ(10, gif.m_FrameList.At(1)->nDelay);  // as stored, read as milliseconds
        // Frame 1: the blue patch over the red frame; frame 2 adds green.
        SURFACE* second = gif.m_FrameList.At(1)->pImage;
        EXPECT_EQ(kRed, second->GetPixel(0, 0));
        EXPECT_EQ(kBlue, second->GetPixel(3, 3));
        SURFACE* third = gif.m_FrameList.At(2)->pImage;
        EXPECT_EQ(kBlue, third->GetPixel(3, 3));
        EXPECT_EQ(kGreen, third->GetPixel(7, 5));

        Clear();
        gif.Show(&Render(), 100, 100, false);
        // Screen (103, 103) is image pixel (3, 3), which is red in the first frame and blue in the
        // second. The delay is 10, so 11 ms are enough for the change.
        EXPECT_EQ(kRed, Render().GetPixel(103, 103));
        Now() += 11;
        gif.Show(&Render(), 100, 100, false);
        EXPECT_EQ(kBlue, Render().GetPixel(103, 103));
        EXPECT_EQ(1, gif.m_nNowp);

        // A part of the current frame: its bottom-right corner.
        Clear();
        // The arguments are the source corner (2, 2), the target (300, 300) and the size 6 x 4.
        // Target (305, 303) is therefore image pixel (7, 5), the last one of the 8 x 6 picture,
        // and x = 306 lies just past the copied part.
        gif.Show(&Render(), 2, 2, 300, 300, 6, 4, false);
        EXPECT_EQ(kBlue, Render().GetPixel(301, 300));
        EXPECT_EQ(kRed, Render().GetPixel(305, 303));
        EXPECT_EQ(0, Render().GetPixel(306, 300));

        // The grey first frame, whatever the play state.
        gif.Stop();
        gif.Show(&Render(), 200, 100, true);
        const PIXEL grey = Render().GetPixel(203, 103);
        EXPECT_EQ(grey.GetRed(), grey.GetGreen());
        EXPECT_EQ(grey.GetGreen(), grey.GetBlue());
        // Black also has three equal channels, so without this check a draw that did nothing would
        // pass as grey.
        EXPECT_NE(0, grey.GetRed());
    }
}

TEST_F(AnimationTest, GifsThatCannotBeReadOrAreTooLargeAreRefused)
{
    QGifSprite gif(0, 0, 7, 5);
    EXPECT_FALSE(gif.LoadImages("NoSuchGif", false, false));
    EXPECT_FALSE(gif.LoadImages("nosuch.gif", true, false));
    EXPECT_FALSE(gif.LoadImages("Short", true, false));
    // A logical screen of 9000 x 10, wider than any engine image, and one
    // image of one pixel.
    unsigned char wide[] = {'G', 'I', 'F', '8', '9', 'a', 0x28, 0x23, 10, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                            ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, ';'};
    std::ofstream("wide.gif", std::ios::binary).write(reinterpret_cast<const char*>(wide), sizeof wide);
    EXPECT_FALSE(gif.LoadImages("wide.gif", true, false));
    // Bytes 6 and 7 hold the width, low byte first: 0x28, 0x23 is 0x2328, or 9000. Nothing else
    // changes between the two files, so the width alone decides. The same sprite object loads the
    // second one after its failed attempts.
    wide[6] = 10;  // 10 x 10: taken
    wide[7] = 0;
    std::ofstream("small.gif", std::ios::binary).write(reinterpret_cast<const char*>(wide), sizeof wide);
    EXPECT_TRUE(gif.LoadImages("small.gif", true, false));
    EXPECT_EQ(1, gif.GetFrameCount());
    gif.Show(&Render(), 0, 0, false);
    gif.Show(&Render(), 0, 0, true);
}

// A 4 x 1 screen: a white pixel at (0, 0), then one at (1, 0), then the
// first frame again. The second frame starts as a copy of the first, its
// transparent pixels too; the third changes nothing and shares the second's
// image.
TEST_F(AnimationTest, LaterFramesKeepTheTransparentPixelsOfTheFramesBefore)
{
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                 ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
                                 ',', 1, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
                                 ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, ';'};
    std::ofstream("dots.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    QGifSprite sprite(0, 0, 7, 5);
    ASSERT_TRUE(sprite.LoadImages("dots.gif", true, false));
    ASSERT_EQ(3, sprite.GetFrameCount());
    SURFACE* second = sprite.m_FrameList.At(1)->pImage;
    // If the second frame were painted into the first one's image, the first frame would show both
    // dots as well. Since the third shares its image with the second, code that frees or changes
    // frame images has to allow for two entries with the same pointer.
    EXPECT_NE(sprite.m_FrameList.At(0)->pImage, second);
    EXPECT_EQ(second, sprite.m_FrameList.At(2)->pImage);
    const uint16_t row[] = {0x7FFF, 0x7FFF, COLOR_KEY, COLOR_KEY};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(row[x], second->GetPixel(x, 0).GetColor()) << x;
}

// 49 bytes: a 1 x 1 screen and one frame that claims 65535 x 65535 pixels.
// Only the pixel on the screen is decoded and painted.
TEST_F(AnimationTest, AHugeFrameOnASmallScreenCostsOnlyTheScreen)
{
    // Byte 30 announces 16 bytes of image data, which fill places 31 to 46. Place 47 stays 0 and
    // closes the data, so the end mark belongs at 48.
    unsigned char huge[49] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                              ',', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 16, 0x0C, 0x0A};
    huge[48] = ';';
    std::ofstream("huge.gif", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    QGifSprite gif(0, 0, 7, 5);
    ASSERT_TRUE(gif.LoadImages("huge.gif", true, false));
    ASSERT_EQ(1, gif.GetFrameCount());
    SURFACE* frame = gif.m_FrameList.At(0)->pImage;
    // The surface has the size of the screen, not of the frame. With 16-bit pixels, 65535 x 65535
    // would need more than 8 GB.
    EXPECT_EQ(1, frame->GetWidth());
    EXPECT_EQ(1, frame->GetHeight());
    EXPECT_EQ(0x7FFF, frame->GetPixel(0, 0).GetColor());
}

#if defined(_WIN32)
TEST_F(AnimationTest, AWalkingSpritePlaysItsSoundAtFrame0)
{
    // The sounds are named relative to the working directory, as in wav\click.WAV, so the folder
    // has to be copied there.
    std::filesystem::copy(WIDGET_FIXTURES "/wav", "wav");
    ASSERT_TRUE(AfxCreateSound(AfxGetViewManager()->GetMainWnd()));
    QSprite sprite(100, 100, 107, 107, false, false);
    ASSERT_TRUE(sprite.LoadImages("Mover000", 0, false));
    sprite.m_bMove = true;
    sprite.m_bSound = true;
    // Belongs to the sound device made above and must not be used after FreeSound. Its current
    // index is -1 until something has been played.
    DxSoundBuffer* buffer = AfxGetSoundBuffer();
    std::vector<int> played;
    for (int step = 0; step < 3; ++step)
    {
        Step(sprite, 11);
        played.push_back(buffer->GetCurrentIndex());
    }
    // Frames 1 and 2 are silent; the step onto frame 0 plays the click.
    EXPECT_EQ((std::vector<int>{-1, -1, 0}), played);
    EXPECT_STREQ("wav\\click.WAV", buffer->GetEntry(0)->szName);
    engine::FreeSound();
}
#endif

}  // namespace
