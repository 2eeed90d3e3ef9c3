// The web prompt's size and place for the page sizes a portal's
// configuration may name: none, negative, as large as an int holds.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "ui/core/WebPromptPlace.h"

// EXPECT_EQ compares with ==, which a plain struct does not get by itself, so the tests supply one
// that takes in all four edges.
bool operator==(const stPromptRect& a, const stPromptRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GoogleTest finds this through argument-dependent lookup, so it has to stand in the namespace of
// stPromptRect. Without it a failed expectation would print the rectangle's raw bytes.
void PrintTo(const stPromptRect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(WebPromptPlace, ThePromptFitsTheWorkAreaWhateverThePageSays)
{
    const stPromptRect screen = {0, 0, 1280, 1024};
    const stPromptRect taskbarBelow = {0, 0, 1280, 984};
    const stPromptRect leftMonitor = {-1024, 0, 0, 768};
    const stPromptRect owner = {240, 162, 1040, 762};  // 800 x 600, centred on the screen
    // The expected prompts are the page plus 28 across and 108 down, centred on the owner, cut to
    // the work area and pushed inside it. A 400 x 300 page gives 428 x 408; around the owner's
    // centre (640, 462) its left is 640 - 214 = 426 and its top 462 - 204 = 258. A side of 0 or
    // less counts as 300 or 100, each side by itself.
    const struct {
        const char* name;
        int pageWidth, pageHeight;
        stPromptRect over, work;
        stPromptRect placed;
    } cases[] = {
        {"no size: 300 x 100", 0, 0, owner, screen, {476, 358, 804, 566}},
        {"negative: as no size", -1, -2, owner, screen, {476, 358, 804, 566}},
        {"most negative", INT_MIN, INT_MIN, owner, screen, {476, 358, 804, 566}},
        {"a page of its size", 400, 300, owner, screen, {426, 258, 854, 666}},
        {"one side named", 400, 0, owner, screen, {426, 358, 854, 566}},
        {"just fits", 1252, 916, owner, screen, {0, 0, 1280, 1024}},
        {"one more: the work area", 1253, 917, owner, screen, {0, 0, 1280, 1024}},
        {"larger than any screen", 30000, 30000, owner, screen, {0, 0, 1280, 1024}},
        {"as large as an int", INT_MAX, INT_MAX, owner, screen, {0, 0, 1280, 1024}},
        {"above the taskbar", 500, 30000, owner, taskbarBelow, {376, 0, 904, 984}},
        {"owner near the right edge", 400, 300, {1000, 100, 1400, 500}, screen, {852, 96, 1280, 504}},
        {"owner above the top", 400, 300, {100, -500, 500, 100}, screen, {86, 0, 514, 408}},
        {"on a monitor left of the first", 30000, 300, {-900, 100, -100, 700}, leftMonitor, {-1024, 196, 0, 604}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.placed, PlaceWebPrompt(c.pageWidth, c.pageHeight, c.over, c.work)) << c.name;
}

TEST(WebPromptPlace, APromptWithoutAPageKeepsItsSizeWithinTheWorkArea)
{
    const stPromptRect screen = {0, 0, 1280, 1024};
    // Here the size is the prompt's own and nothing is added: 640 - 200 = 440 and 512 - 100 = 412.
    // In the next case 2000 is cut to 1280 while the height stays 200.
    EXPECT_EQ((stPromptRect{440, 412, 840, 612}), PlacePromptOfSize(400, 200, screen, screen));
    EXPECT_EQ((stPromptRect{0, 412, 1280, 612}), PlacePromptOfSize(2000, 200, screen, screen));
}
