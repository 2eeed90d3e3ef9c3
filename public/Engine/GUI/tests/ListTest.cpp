// Lists, the running text and the answer selector: pages of rows, blanked
// items, the mark on the back image, a row click that rebuilds its own
// list; messages scrolling two bytes a step and their lives; the panel of
// answers and the chosen answer's images on the question.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GUI/Controls/Edit.h"
#include "GUI/Controls/List.h"
#include "GUI/Controls/LoopLED.h"
#include "GUI/Controls/SelectBt.h"
#include "GUI/Frame/AreaChain.h"
#include "WidgetScene.h"

namespace {

// Differs from the row colours 0x0421, 0x0842 and 0x0C63 and from the mark's 0x7C00, so a pixel
// tells which image it came from.
constexpr uint16_t kBack = 0x0010;

class ListTest : public fixture::WidgetScene
{
public:
    std::vector<fixture::PackImage> Images() override
    {
        std::vector<fixture::PackImage> images{fixture::Plain("ListBack00", 120, 120, kBack)};
        char id[16];
        for (const char* name : {"ListRow00", "AnsPicsX0", "AnsPicsA0", "AnsPicsB0", "AnsPicsC0", "AnsPicsD0"})
            for (int i = 0; i < 3; ++i)
            {
                // The digit added here numbers the three images of a control, which is itself
                // given the name without it: ListRow00 stands for ListRow000 to ListRow002. The
                // colour grows with the number, so a pixel also tells which of the three was used.
                std::snprintf(id, sizeof id, "%s%d", name, i);
                images.push_back(fixture::Plain(id, 100, 20, static_cast<uint16_t>(0x0421 * (i + 1))));
            }
        return images;
    }

    // A list of 5 rows of 20 pixels at (10, 10) over its back image.
    QList* MakeList(int items)
    {
        char rowImage[] = "ListRow00";
        char backImage[] = "ListBack00";
        // The row area from 10 to 109 is 100 pixels high, just the five rows of 20 set below. The
        // point 5,5 is where the mark goes on the back image.
        auto* list = new QList(RECT{0, 0, 119, 119}, RECT{10, 10, 109, 109}, QPoint{5, 5}, rowImage, backImage, false);
        list->m_nRowHeight = 20;
        list->m_nPageRows = 5;
        for (int i = 0; i < items; ++i)
        {
            char text[16];
            std::snprintf(text, sizeof text, "第%d项", i);
            char image[] = "";
            // The item's data is its own index, which RowItems reads back from the rows.
            list->Add(text, image, static_cast<unsigned long>(i));
        }
        return list;
    }
    // The item numbers and captions of the rows.
    static std::vector<int> RowItems(QList& list)
    {
        // A row with no item holds 0xFFFFFFFF as its data, which turns into -1 here.
        std::vector<int> items;
        for (int row = 0; row < list.m_Menu.GetCount(); ++row)
            items.push_back(static_cast<int>(list.m_Menu.GetItem(row)->m_dwData));
        return items;
    }
};

TEST_F(ListTest, TheLastPageShowsTheLastItems)
{
    QList* list = MakeList(12);
    Frame().Add(list, CHAIN_LAYER_BOTTOM);
    list->ToLastPage();
    // 12 items less a page of 5 rows puts item 7 at the top. The last row then starts at 10 + 4 *
    // 20 = 90.
    EXPECT_EQ(7, list->m_nTop);
    EXPECT_EQ((std::vector<int>{7, 8, 9, 10, 11}), RowItems(*list));
    EXPECT_STREQ("第11项", list->m_Menu.GetItem(4)->m_szCaption);
    EXPECT_EQ(90, list->m_Menu.GetItem(4)->m_rcArea.top);
    // The rows are in the list's chain, after it.
    EXPECT_EQ(7, Frame().GetChain(CHAIN_LAYER_BOTTOM)->GetCount());
    delete list;
    EXPECT_EQ(0, Frame().GetChain(CHAIN_LAYER_BOTTOM)->GetCount());
}

TEST_F(ListTest, AShortListHasEmptyRowsAndBlankedItems)
{
    QList* list = MakeList(3);
    // With fewer items than rows the page starts at item 0, not at 3 - 5 = -2, and the two rows
    // left over are empty.
    list->ToLastPage();
    EXPECT_EQ((std::vector<int>{0, 1, 2, -1, -1}), RowItems(*list));
    EXPECT_STREQ("", list->m_Menu.GetItem(3)->m_szCaption);
    // Deleting blanks the item but keeps its place, so the items after it keep their numbers and
    // the size stays 3. An index past the end, such as 9, is ignored.
    list->DeleteItem(1);
    list->DeleteItem(9);
    EXPECT_EQ(3u, list->m_ItemList.size());
    list->Refresh(false, true);
    EXPECT_EQ((std::vector<int>{0, -1, 2, -1, -1}), RowItems(*list));
    EXPECT_STREQ("", list->m_Menu.GetItem(1)->m_szCaption);
    // Unlike DeleteItem, this empties the item list itself. The rows are blank right after it,
    // with no Refresh call from the test.
    list->DeleteAll();
    EXPECT_TRUE(list->m_ItemList.empty());
    EXPECT_EQ(0xFFFFFFFFu, list->m_Menu.GetItem(0)->m_dwData);
    delete list;
}

TEST_F(ListTest, RefreshingTheMarkRestoresTheBackImage)
{
    QList* list = MakeList(0);
    list->m_pMarkImage = AfxGetViewManager()->CreateSurface(4, 4, SURFACE_STYLE_DIB);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            list->m_pMarkImage->SetPixel(x, y, 0x7C00);
    list->m_pBackImage->SetPixel(50, 50, 0x7FFF);  // a scribble
    // With the first argument true the back image is restored and the mark drawn on it again, from
    // 5,5 to 8,8. The scribble at 50,50 goes, and 6,6 shows the mark.
    list->Refresh(true, true);
    EXPECT_EQ(kBack, list->m_pBackImage->GetPixel(50, 50));
    EXPECT_EQ(0x7C00, list->m_pBackImage->GetPixel(6, 6));
    EXPECT_EQ(0, list->m_Menu.GetCount());  // the rows are not touched
    list->Show(&Render());
    EXPECT_EQ(0x7C00, Render().GetPixel(5, 5));
    delete list;
}

TEST_F(ListTest, ARowClickMayRebuildItsOwnList)
{
    // Static, because the click callback captures nothing and could not reach a local variable of
    // the test.
    static QList* list;
    list = MakeList(12);
    list->m_pfnRowClick = [](void*) {
        // Row 0 must show item 5 after the rebuild, which the check at the end of the test reads.
        list->m_nTop = 5;
        list->Refresh(false, true);  // destroys the clicked row's button
    };
    list->Refresh(false, true);
    Frame().Add(list, CHAIN_LAYER_BOTTOM);
    // Inside row 0, which covers 10 to 109 across and 10 to 29 down.
    m_pMouse->SetMousePos(20, 15);
    Frame().RefreshAll();
    QArea* row = AfxGetNowArea();
    ASSERT_EQ(list->m_Menu.GetItem(0), row);
    // The button is destroyed while its own callback runs, so row dangles from here on and must
    // not be used again. The now and previous areas are cleared by that destruction, before any
    // refresh.
    row->m_pfnClick(row);
    EXPECT_EQ(nullptr, AfxGetNowArea());
    EXPECT_EQ(nullptr, AfxGetPreArea());
    m_pMouse->SetMousePos(500, 500);
    Frame().RefreshAll();  // no leave callback of the destroyed row
    Frame().ShowAll(&Render());
    EXPECT_EQ(5u, list->m_Menu.GetItem(0)->m_dwData);
    delete list;
}

TEST_F(ListTest, MovingTheListMovesItsRowsAndMovingAreas)
{
    QList* list = MakeList(3);
    list->m_pMovingAreas[0] = new QArea(200, 200, 209, 209);
    list->m_pFixedAreas[0] = new QArea(300, 300, 309, 309);
    list->Refresh(false, true);
    // The list goes from 0,0 to 50,60, and its rows and moving areas shift by the same amounts: 10
    // + 50 = 60, 10 + 60 = 70 and 200 + 50 = 250. Fixed areas stay where they are.
    list->Move(50, 60);
    EXPECT_EQ(60, list->m_Menu.GetItem(0)->m_rcArea.left);
    EXPECT_EQ(70, list->m_Menu.GetItem(0)->m_rcArea.top);
    EXPECT_EQ(250, list->m_pMovingAreas[0]->m_rcArea.left);
    EXPECT_EQ(300, list->m_pFixedAreas[0]->m_rcArea.left);
    Frame().Add(list, CHAIN_LAYER_BOTTOM);
    // Adding the list to a chain also shows the areas attached to it; the test never adds them
    // itself.
    EXPECT_EQ(AREA_SHOW, list->m_pFixedAreas[0]->m_dwState);
    delete list;  // and its attached areas
}

class LoopLEDTest : public fixture::WidgetScene
{
public:
    void SetUp() override
    {
        WidgetScene::SetUp();
        m_pEdit = new QEdit(0, 0, 200, 20, 199, nullptr, nullptr);
        m_pLED = new QLoopLED(m_pEdit);
    }
    void TearDown() override
    {
        // The running text keeps a pointer to the edit it writes to, so it goes first, and both go
        // before the scene is taken down.
        delete m_pLED;
        delete m_pEdit;
        WidgetScene::TearDown();
    }
    // One step: a draw that starts the shared clock, one after 201 ms.
    void Step()
    {
        m_pLED->Show(&Render());
        Now() += 201;
        m_pLED->Show(&Render());
    }
    std::string Shown() { return reinterpret_cast<char*>(m_pEdit->GetText()); }

    QEdit* m_pEdit = nullptr;
    QLoopLED* m_pLED = nullptr;
};

TEST_F(LoopLEDTest, AMessageScrollsTwoBytesAStepAndStartsAgain)
{
    char text[] = "ab";
    m_pLED->AddText(text, 1);
    const std::string spaces(16, ' ');
    std::vector<std::string> shown;
    // The message is stored behind 16 spaces, 18 bytes in all. Step 0 shows it whole and each
    // later step drops two bytes, so step 8 has dropped 16 and shows only ab. Step 9 has nothing
    // left to show and starts again.
    for (int step = 0; step < 10; ++step)
    {
        Step();
        shown.push_back(Shown());
    }
    EXPECT_EQ(spaces + "ab", shown[0]);
    EXPECT_EQ(spaces.substr(2) + "ab", shown[1]);
    EXPECT_EQ("ab", shown[8]);
    EXPECT_EQ(spaces + "ab", shown[9]);

    // The text is set by hand so that a step would be seen: it would overwrite ab.
    m_pLED->m_pEdit->SetText(text);
    m_pLED->Show(&Render());  // no step yet: the clock has just started
    EXPECT_EQ("ab", Shown());
}

TEST_F(LoopLEDTest, AShortMessageIsGoneAfter299Steps)
{
    char text[] = "xy";
    m_pLED->AddText(text, 3);
    // Mode 3 gives a message 300 steps of life. After 299 the ring still holds text; the next step
    // empties it.
    for (int step = 0; step < 299; ++step)
        Step();
    EXPECT_NE(0, m_pLED->m_szRing[0]);
    Step();
    EXPECT_EQ(0, m_pLED->m_szRing[0]);
    EXPECT_FALSE(Shown().empty());  // the edit keeps its last text
}

TEST_F(LoopLEDTest, AMessageForEverInSlot0IsTheOneReplaced)
{
    char first[] = "first", second[] = "second", empty[] = "";
    m_pLED->AddText(first, 1);
    // Mode 1 stores a count of -1, for ever, and a new message takes slot 0 from such a one even
    // while slot 1 is free. The empty text after it is dropped and changes no slot.
    m_pLED->AddText(second, 1);
    m_pLED->AddText(empty, 2);
    EXPECT_EQ(std::string(16, ' ') + "second", m_pLED->m_Slots[0].szText);
    EXPECT_EQ(-1, m_pLED->m_Slots[0].nCount);
    EXPECT_EQ(0, m_pLED->m_Slots[1].nCount);
    // The text is cut to 123 bytes behind the 16 spaces, 139 in all.
    std::string longText(200, 'z');
    m_pLED->AddText(longText.data(), 7);
    EXPECT_EQ(16u + 123u, std::strlen(m_pLED->m_Slots[0].szText));
    EXPECT_EQ(-1, m_pLED->m_Slots[0].nCount);  // other modes keep the count

    // Once slot 0 has a life, the emptiest slot takes the next message.
    m_pLED->AddText(first, 2);
    m_pLED->AddText(second, 3);
    EXPECT_EQ(3000, m_pLED->m_Slots[0].nCount);
    EXPECT_EQ(300, m_pLED->m_Slots[1].nCount);
}

// Derives from ListTest for its images only; no list is made here.
class SelectBtTest : public ListTest
{
};

TEST_F(SelectBtTest, AChosenAnswerPutsItsImagesOnTheQuestion)
{
    char tip[] = "";
    auto* selector = new QSelectBt;
    selector->m_pQuestion = new QButton(RECT{0, 0, 99, 19}, "问题", tip, "AnsPicsX0");
    const char* answers[] = {"AnsPicsA0", "AnsPicsB0", "AnsPicsC0", "AnsPicsD0"};
    // The answers start at 30, 55, 80 and 105, each 20 pixels high with a gap of 5, so all four
    // lie within the panel from 25 to 130.
    for (int i = 0; i < 4; ++i)
        selector->m_pAnswers[i] = new QButton(RECT{0, 30 + 25 * i, 99, 49 + 25 * i}, "", tip, answers[i]);
    selector->m_pPanel = new QArea(0, 25, 99, 130);
    std::snprintf(selector->m_szImage, sizeof selector->m_szImage, "%s", "AnsPicsX0");
    Frame().Add(selector, CHAIN_LAYER_MIDDLE);
    // The selector, the question, the panel and four answers make seven; adding the selector
    // brings in the rest.
    EXPECT_EQ(7, Frame().GetChain(CHAIN_LAYER_MIDDLE)->GetCount());

    // The key is set so that the check for 0 below shows that the click on the question clears it.
    m_pMouse->SetMouseKey(1);
    selector->m_pQuestion->m_pfnClick(selector->m_pQuestion);
    EXPECT_EQ(AREA_HIDE, selector->m_pQuestion->m_dwState);
    EXPECT_EQ(AREA_SHOW, selector->m_pPanel->m_dwState);
    EXPECT_EQ(AREA_SHOW, selector->m_pAnswers[3]->m_dwState);
    EXPECT_EQ(0, m_pMouse->GetMouseKey());

    // Answer C. Its click hides the panel and the answers, shows the question again and gives it
    // C's image name, a new tip and an empty caption.
    QButton* c = selector->m_pAnswers[2];
    c->m_pfnClick(c);
    EXPECT_EQ(AREA_SHOW, selector->m_pQuestion->m_dwState);
    EXPECT_EQ(AREA_HIDE, selector->m_pPanel->m_dwState);
    EXPECT_EQ(AREA_HIDE, c->m_dwState);
    EXPECT_STREQ("AnsPicsC0", selector->m_pQuestion->m_szImageID);
    EXPECT_STREQ("请选择答案", selector->m_pQuestion->m_szTip);
    EXPECT_STREQ("", selector->m_pQuestion->m_szCaption);
    // 0x0421 is the colour of the images numbered 0, so the question's first image is the first of
    // the answer's set.
    EXPECT_EQ(0x0421, selector->m_pQuestion->m_pImage[0]->GetPixel(50, 10));
    // The test deletes the selector alone, and its six other areas leave the chain with it.
    delete selector;
    EXPECT_EQ(0, Frame().GetChain(CHAIN_LAYER_MIDDLE)->GetCount());
}

}  // namespace
