// The user list: columns from one text, the sort with the logged-in user
// and identities first, rows that keep their state through a sort, the
// header's column clicks, hidden columns and the skinned bars.
#include "ListsTestSupport.h"

#include "net/wire/CurrentUser.h"
#include "ui/controls/UserListCtrl.h"

namespace {

// A row's user as the list sorts it; the room client's records play this
// part in the lobby.
struct ListUser
{
    uint32_t dwUserId;
    int32_t nState;
    int32_t nIdentity;
};

// A row without data gives false and leaves both outputs untouched, so the list gets no user for
// it.
bool ReadListUser(LPARAM data, uint32_t& userId, int32_t& identity)
{
    const auto* user = reinterpret_cast<const ListUser*>(data);
    if (!user)
        return false;
    userId = user->dwUserId;
    identity = user->nIdentity;
    return true;
}

// SetUp adds the test parameter to this style: nothing for ordinary rows, LVS_OWNERDATA for a
// virtual list.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;

// Every case runs on a list with an item per row and on a virtual one.
class UserList : public ListsTest, public ::testing::WithParamInterface<DWORD>
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // The user with id 7 counts as the logged-in one in each case, so a row with that id sorts
        // to the top.
        g_CurrentUser.nUserId = 7;
        ASSERT_TRUE(host.Create(520, 300, "用户列表"));
        const RECT client = host.GetClientRect();
        ASSERT_TRUE(list.Create(kListStyle | GetParam(), client, host, 1001));
        // The check boxes give each row a ticked or unticked state, which the state bits in the
        // cases below reflect.
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
        ASSERT_TRUE(list.SetColumns("昵称, 80;身份,72;等级,60;经验, 60;游戏币, 60;用户名ID, 70"));
        list.SubclassHeader();
        list.SetRowUserReader(&ReadListUser);
    }

    // Adds a user row: nickname, identity text, then the other cells.
    int AddUser(ListUser& user, const std::vector<std::string>& cells)
    {
        // Appends at the end and needs at least one cell; columns beyond the given cells stay
        // unset.
        const int row = list.InsertItem(list.GetItemCount(), cells[0]);
        for (size_t c = 1; c < cells.size(); ++c)
            list.SetCellText(row, static_cast<int>(c), cells[c]);
        // The row keeps the address, not a copy, so the user must stay alive and in place while
        // the list can still sort or read it.
        list.SetItemData(row, reinterpret_cast<LPARAM>(&user));
        return row;
    }

    // Reads one column from top to bottom, which is how the cases see the order after a sort.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }

    // The window is shared, while the list is a new object for each case.
    HostWindow& host = SharedHost();
    CUserListCtrl list;
};

TEST_P(UserList, SetColumnsReadsHeadingsWidthsAndAlignment)
{
    struct Case
    {
        const char* text;
        BOOL made;
        std::vector<std::pair<int, int>> columns;  // (width, format)
    } cases[] = {
        {"a;;b", TRUE, {{100, LVCFMT_LEFT}, {100, LVCFMT_LEFT}}},
        {"x,50,1", TRUE, {{50, LVCFMT_CENTER}}},
        {"x,50,7;y, 30,2", TRUE, {{50, LVCFMT_LEFT}, {30, LVCFMT_RIGHT}}},
        {";;,;", FALSE, {}},
    };
    // An empty entry makes no column, so "a;;b" gives two. A missing width becomes 100 and a
    // missing format left; 1 means centre, 2 right, and the unknown 7 falls back to left. With no
    // heading at all the call returns FALSE.
    for (const Case& c : cases) {
        EXPECT_EQ(list.SetColumns(c.text), c.made) << c.text;
        // The count matches the current text alone, so each call replaces the earlier columns; the
        // last case leaves none.
        ASSERT_EQ(list.GetColumnCount(), static_cast<int>(c.columns.size())) << c.text;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            LVCOLUMNA col = {};
            col.mask = LVCF_WIDTH | LVCF_FMT;
            list.SendMessage(LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
            EXPECT_EQ(col.cx, c.columns[i].first) << c.text;
            // Masks off the other format bits so that the alignment alone is compared.
            EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, c.columns[i].second) << c.text;
        }
    }
}

TEST_P(UserList, SortPutsOwnUserFirstThenIdentitiesThenNumbersInEitherDirection)
{
    // Id 7 is the logged-in user, ids 5 and 2 have identities 3 and 1, and the other four are
    // plain users.
    ListUser users[] = {{1, 0, 0}, {2, 0, 1}, {7, 0, 0}, {4, 0, 0}, {5, 0, 3}, {6, 0, 0}, {8, 0, 0}};
    AddUser(users[0], {"甲", "", "9"});
    AddUser(users[1], {"乙", "", "1"});
    AddUser(users[2], {"自己", "", "500"});
    AddUser(users[3], {"丙", "", "10"});
    AddUser(users[4], {"管理员", "", "2"});
    AddUser(users[5], {"丁", "", "45%"});
    AddUser(users[6], {"戊", "", "3"});
    list.SortItems(2, TRUE);
    // The own row leads although its 500 is the largest number, then identity 3 before identity 1.
    // The plain rows follow by value as 3, 9, 10 and 45%; compared as text, 10 would come before
    // 3.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"自己", "管理员", "乙", "戊", "甲", "丙", "丁"}));
    list.SortItems(2, FALSE);
    // Only the plain rows turn round; the own row and the identities keep their places at the top.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"自己", "管理员", "乙", "丁", "丙", "甲", "戊"}));
}

TEST_P(UserList, HexadecimalAndByteOrderWithinOneIdentity)
{
    ListUser users[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    AddUser(users[0], {"FF"});
    AddUser(users[1], {"1A"});
    AddUser(users[2], {"张三"});
    AddUser(users[3], {"李四"});
    list.SortItems(0, TRUE);
    // Hexadecimal texts compare among themselves by value; the rest by bytes.
    const std::vector<std::string> names = Column(0);
    // 1A is 26 and FF is 255. The check is on the order inside each group and says nothing of how
    // the two groups stand to each other.
    EXPECT_LT(std::find(names.begin(), names.end(), "1A"), std::find(names.begin(), names.end(), "FF"));
    // In GB2312 the first name begins with byte C0 and the second with D5, so byte order puts it
    // first.
    EXPECT_LT(std::find(names.begin(), names.end(), "李四"), std::find(names.begin(), names.end(), "张三"));
}

TEST_P(UserList, RowsKeepSelectionCheckTextsAndColoursThroughASort)
{
    ListUser users[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    AddUser(users[0], {"c", "", "3"});
    AddUser(users[1], {"a", "", "1"});
    AddUser(users[2], {"b", "", "2"});
    list.SetRowColors(0, RGB(200, 0, 0), RGB(1, 2, 3));
    // The states come in pairs of bits: 2 or 4 for selected or not, 8 or 0x10 for ticked or not,
    // and 0x20 or 0x40 for a third. Setting one bit of a pair replaces the other.
    list.SetItemStates(0, 2 | 8 | 0x20);
    list.SetItemImage(0, 0, 3);
    list.SortItems(0, TRUE);
    ASSERT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
    // The row "c" moved from index 0 to 2, and its states, data, texts, image and text colour must
    // be found there.
    EXPECT_EQ(list.GetItemStates(2), UINT(2 | 8 | 0x20));
    // Row "a" was never touched, so it reports the off bit of each pair.
    EXPECT_EQ(list.GetItemStates(0), UINT(4 | 0x10 | 0x40));
    EXPECT_EQ(list.GetItemData(2), reinterpret_cast<LPARAM>(&users[0]));
    EXPECT_EQ(list.GetItemText(2, 2), "3");
    EXPECT_EQ(list.GetItemImage(2, 0), 3);
    COLORREF text = 0;
    COLORREF back = 0;
    ASSERT_TRUE(list.GetRowColors(2, text, back));
    EXPECT_EQ(text, RGB(200, 0, 0));
    // The background passed to SetRowColors does not come back; the text colour does.
    EXPECT_EQ(back, kColourNotSet);
    // Index 3 is past the last row, and a state value without bits is refused as well.
    EXPECT_FALSE(list.SetRowColors(3, 0, 0));
    EXPECT_FALSE(list.SetItemStates(0, 0));
}

TEST_P(UserList, TheControlAsksTheRowsForTheirTextsAndImages)
{
    // Rows that share their item data sort and keep their own cells; the
    // control itself (as it paints) reads what the rows hold.
    ListUser shared = {1, 0, 0};
    // Both rows get the same address as data, so the sort cannot tell them apart by data and has
    // to move the cells themselves.
    AddUser(shared, {"乙", "", "2"});
    AddUser(shared, {"甲", "玩家", "1"});
    list.SetItemImage(1, 0, 4);
    list.SortItems(2, TRUE);
    struct Cell
    {
        int row, column;
        std::string text;
    } cells[] = {{0, 0, "甲"}, {0, 1, "玩家"}, {0, 2, "1"}, {1, 0, "乙"}, {1, 1, ""}, {1, 5, ""}};
    for (const Cell& cell : cells) {
        // Starts as "x" so that an empty cell passes only if the control really writes an empty
        // text.
        char buffer[64] = "x";
        ListView_GetItemText(list, cell.row, cell.column, buffer, sizeof buffer);
        EXPECT_EQ(cell.text, buffer) << cell.row << "," << cell.column;
    }
    LVITEMA image = {};
    image.mask = LVIF_IMAGE;
    image.iItem = 0;
    ASSERT_TRUE(ListView_GetItem(list, &image));
    // The image was set on row 1 and came to row 0 with the sort; a row without one reports -1.
    EXPECT_EQ(4, image.iImage);
    EXPECT_EQ(-1, list.GetItemImage(1, 0));
    // Both rows match, and the first of them is returned; data held by no row gives -1.
    EXPECT_EQ(0, list.FindItemData(reinterpret_cast<LPARAM>(&shared)));
    EXPECT_EQ(-1, list.FindItemData(0));

    // A row replaced whole keeps its selection.
    list.SetItemStates(1, 2);
    stListRow row;
    row.data = 77;
    row.texts = {"丙", "", "9"};
    row.colours.clrText = RGB(0, 0, 0xE4);
    ASSERT_TRUE(list.SetRow(1, row));
    // The list has two rows, so index 2 does not exist and nothing is replaced.
    EXPECT_FALSE(list.SetRow(2, row));
    EXPECT_EQ("丙", list.GetItemText(1, 0));
    EXPECT_EQ(77, list.GetItemData(1));
    // The selection belongs to the row in the list, not to the stListRow that replaced its
    // contents.
    EXPECT_EQ(UINT(2), list.GetItemStates(1) & 2);
    EXPECT_EQ(1, list.FindItemData(77));
    row.texts = {"丁"};
    // Inserting at 1 pushes the selected row down to index 2, where the check below finds it still
    // selected.
    EXPECT_EQ(1, list.InsertRow(1, row)) << "between the others";
    EXPECT_EQ(-1, list.InsertRow(-1, row));
    EXPECT_EQ((std::vector<std::string>{"甲", "丁", "丙"}), Column(0));
    EXPECT_EQ(UINT(2), list.GetItemStates(2) & 2) << "the selection stays with its row";
}

// Makes a row's texts from its ListUser: the nickname "U<id>", then the
// identity; counts what it was asked.
class CountingTextMaker : public IRowTextMaker
{
public:
    // Makes the whole row in one call, while MakeCellText makes a single cell. Counting the two
    // apart shows which way the list took.
    std::vector<std::string> MakeRowTexts(LPARAM data) const override
    {
        ++rows;
        return {Cell(data, 0), Cell(data, 1)};
    }
    std::string MakeCellText(LPARAM data, int column) const override
    {
        ++cells;
        return Cell(data, column);
    }
    // Mutable because the interface's methods are const and still have to count.
    mutable int rows = 0;
    mutable int cells = 0;

private:
    // Columns past the first two give an empty text. The data must point to a ListUser, as it is
    // read without a null check.
    static std::string Cell(LPARAM data, int column)
    {
        const auto* user = reinterpret_cast<const ListUser*>(data);
        if (column == 0)
            return "U" + std::to_string(user->dwUserId);
        return column == 1 ? std::to_string(user->nIdentity) : std::string();
    }
};

TEST_P(UserList, RowsAddedWithoutTextsMakeThemWhenFirstNeeded)
{
    CountingTextMaker maker;
    list.SetRowTextMaker(&maker);
    ListUser users[] = {{12, 0, 3}, {11, 0, 1}, {13, 0, 2}};
    std::vector<stListRow> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].data = reinterpret_cast<LPARAM>(&users[i]);
        // Marks the texts as still to be made, so adding the rows does not call the maker.
        rows[i].bTextsLater = true;
    }
    // Returns the index of the first row added.
    ASSERT_EQ(0, list.AppendRows(rows));

    // A sort reads one cell of each row and leaves the rows waiting.
    list.SortItems(0, TRUE);
    // The identities 3, 2 and 1 set the order. Reading the column also goes cell by cell, so the
    // count of whole rows stays 0.
    EXPECT_EQ((std::vector<std::string>{"U12", "U13", "U11"}), Column(0)) << "identities first";
    EXPECT_EQ(0, maker.rows);
    EXPECT_GT(maker.cells, 0);

    // The control (as it paints) makes the row once; the texts then stay
    // those made, as the row's data changes.
    char buffer[64] = "x";
    // Asking for one cell makes all texts of row 0; the next request is answered from them, and
    // the count stays 1.
    ListView_GetItemText(list, 0, 1, buffer, sizeof buffer);
    EXPECT_STREQ("3", buffer);
    ListView_GetItemText(list, 0, 0, buffer, sizeof buffer);
    EXPECT_STREQ("U12", buffer);
    EXPECT_EQ(1, maker.rows);
    // Row 1 still waits and shows user 13. Its texts must be made from the old data before the new
    // pointer is stored, or "U13" would be lost.
    ASSERT_TRUE(list.SetItemData(1, reinterpret_cast<LPARAM>(&users[1])));
    users[1].dwUserId = 99;
    EXPECT_EQ("U13", list.GetItemText(1, 0)) << "made for the data it had";

    // Setting one cell of a waiting row keeps the others.
    ASSERT_TRUE(list.SetItemText(2, 1, "新"));
    // Row 2 was still waiting when its cell was set, so its nickname is made at that moment, after
    // the id had changed from 11 to 99.
    EXPECT_EQ("U99", list.GetItemText(2, 0));
    EXPECT_EQ("新", list.GetItemText(2, 1));
    // One making for each row: row 0 when the control asked, row 1 when its data changed, row 2
    // when a cell was set.
    EXPECT_EQ(3, maker.rows);

    // Without a maker, waiting rows are empty.
    list.SetRowTextMaker(nullptr);
    stListRow later;
    later.bTextsLater = true;
    // Texts handed over together with bTextsLater are not used.
    later.texts = {"ignored"};
    ASSERT_EQ(3, list.InsertRow(3, later));
    EXPECT_EQ("", list.GetItemText(3, 0));
    ListView_GetItemText(list, 3, 0, buffer, sizeof buffer);
    EXPECT_STREQ("", buffer);
}

// Gives a row the picture of its user's identity.
class PictureMaker : public CountingTextMaker
{
public:
    // Gives a picture for column 0 alone; other columns of the row report -1.
    std::vector<int> MakeRowImages(LPARAM data) const override
    {
        ++images;
        return {reinterpret_cast<const ListUser*>(data)->nIdentity};
    }
    mutable int images = 0;
};

TEST_P(UserList, RowsWithoutTextsOrImagesTakeTheMakersImages)
{
    PictureMaker maker;
    list.SetRowTextMaker(&maker);
    ListUser users[] = {{21, 0, 3}, {22, 0, 1}};
    stListRow bare;
    bare.data = reinterpret_cast<LPARAM>(&users[0]);
    bare.bTextsLater = true;
    // Copies the waiting flag too, so the two rows differ in their user and in having a picture of
    // their own.
    stListRow pictured = bare;
    pictured.data = reinterpret_cast<LPARAM>(&users[1]);
    pictured.images = {5};
    ASSERT_EQ(0, list.InsertRow(0, bare));
    ASSERT_EQ(1, list.InsertRow(1, pictured));

    // Reading the picture leaves the texts waiting; the control's request
    // makes both at once.
    EXPECT_EQ(3, list.GetItemImage(0, 0));
    EXPECT_EQ(-1, list.GetItemImage(0, 1));
    EXPECT_EQ(0, maker.rows);
    LVITEMA item = {};
    item.mask = LVIF_IMAGE | LVIF_TEXT;
    char text[32] = "";
    item.pszText = text;
    item.cchTextMax = sizeof text;
    // The zeroed item means row 0, column 0. Asking for text and image together makes the texts
    // once.
    ASSERT_TRUE(ListView_GetItem(list, &item));
    EXPECT_EQ(3, item.iImage);
    EXPECT_STREQ("U21", text);
    EXPECT_EQ(1, maker.rows);

    // A row given its pictures keeps them; a picture set stays.
    EXPECT_EQ(5, list.GetItemImage(1, 0));
    // Adds a picture in column 1 without disturbing the 5 in column 0, also after the texts are
    // made in the next check.
    EXPECT_EQ(7, list.SetItemImage(1, 1, 7));
    EXPECT_EQ("U22", list.GetItemText(1, 0));
    EXPECT_EQ(5, list.GetItemImage(1, 0));
    EXPECT_EQ(7, list.GetItemImage(1, 1));
    // Row 0 asked once and kept the answer for the control's later request; row 1 came with
    // pictures and never asked.
    EXPECT_EQ(1, maker.images) << "only the row without pictures asked";
}

TEST_P(UserList, ACheckBoxTurnsByAClickAndTypingFindsARow)
{
    ListUser users[] = {{1, 0, 0}, {2, 0, 0}};
    AddUser(users[0], {"张三", "", "1"});
    AddUser(users[1], {"Lisi", "", "2"});
    LVHITTESTINFO hit = {};
    RECT row = {};
    list.GetItemRect(1, row, LVIR_BOUNDS);
    // Walks along the row's middle for up to 40 pixels until the hit test reports the check box,
    // so the case does not rely on its exact position.
    for (hit.pt = {row.left + 1, (row.top + row.bottom) / 2}; hit.pt.x < row.left + 40; ++hit.pt.x) {
        if (ListView_HitTest(list, &hit) == 1 && (hit.flags & LVHT_ONITEMSTATEICON))
            break;
    }
    ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON);
    // The mask 0x18 covers both check bits: 0x10 is unticked, and after the click it must be 8.
    EXPECT_EQ(UINT(0x10), list.GetItemStates(1) & 0x18);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
    PumpMessages(50);
    EXPECT_EQ(UINT(8), list.GetItemStates(1) & 0x18);
    EXPECT_EQ(UINT(0x10), list.GetItemStates(0) & 0x18);

    LVFINDINFOA find = {};
    // Matches the start of the first column without regard to case, so "lis" finds "Lisi". A
    // virtual list holds no texts for the control to search, so its owner has to answer the
    // request.
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = "lis";
    EXPECT_EQ(1, ListView_FindItem(list, -1, &find));
    find.psz = "张";
    EXPECT_EQ(0, ListView_FindItem(list, -1, &find));
    find.psz = "王";
    EXPECT_EQ(-1, ListView_FindItem(list, -1, &find));
}

TEST_P(UserList, ListsWithoutUserRecordsSortByTextOnly)
{
    // The voice-group list keeps chat-room ids as item data.
    list.SetRowUserReader(nullptr);
    // Replaces the six columns made in SetUp.
    ASSERT_TRUE(list.SetColumns("聊天房间名称, 100;管理员,75;人数,75;需要密码,75"));
    list.SortItems(2, TRUE);  // while empty
    const char* counts[] = {"12", "3", "40", "7"};
    for (int i = 0; i < 4; ++i) {
        const int row = list.InsertItem(i, "房间" + std::to_string(i));
        list.SetCellText(row, 2, counts[i]);
        list.SetItemData(row, 1000 + i);  // chat-room ids, never records
    }
    list.SortItems(2, TRUE);
    // By value 12 follows 7; as text it would come first.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"3", "7", "12", "40"}));
    // The row with count "3" was added second with data 1001, and the number must move with it
    // unread.
    EXPECT_EQ(list.GetItemData(0), 1001);
}

TEST_P(UserList, ClickingAColumnSortsAscendingThenReversesAndAsksTheParentFirst)
{
    ListUser users[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    AddUser(users[0], {"b", "", "", "", "30", "5"});
    AddUser(users[1], {"a", "", "", "", "10", "9"});
    AddUser(users[2], {"c", "", "", "", "20", "1"});
    // The chat-group panel makes the wealth column sort by the coins.
    host.onColumnClick = [&](int column) {
        // Runs while the parent handles the click. The list must tell the parent before it sorts,
        // or these fields would come too late for this click.
        if (column == 5) {
            list.m_nCompareFor = 5;
            list.m_nCompareColumn = 4;
        }
    };
    list.SendMessage(WM_HEADER_COLUMN_CLICK, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
    // A second click on the same column turns the direction round.
    list.SendMessage(WM_HEADER_COLUMN_CLICK, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.Header().m_nSortColumn, 0);
    EXPECT_FALSE(list.Header().m_bSortAscending);
    list.SendMessage(WM_HEADER_COLUMN_CLICK, 5);
    // The clicked column is 5 but the rows are ordered by column 4; column 5 then reads 9, 1, 5.
    // The header still marks column 5, and a newly clicked column starts ascending.
    EXPECT_EQ(Column(4), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(list.Header().m_nSortColumn, 5);
    EXPECT_TRUE(list.Header().m_bSortAscending);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.front().msg, WM_HEADER_COLUMN_CLICK);
}

TEST_P(UserList, HeaderPostsClicksOnlyInsideAColumn)
{
    RECT item = {};
    list.Header().GetItemRect(1, item);
    EXPECT_EQ(list.Header().ColumnAt(POINT{item.left + 10, item.top + 5}), 1);
    // Three pixels from either edge belongs to the divider, where a drag changes the width, so it
    // counts as no column.
    EXPECT_EQ(list.Header().ColumnAt(POINT{item.left + 3, item.top + 5}), -1);   // near the divider
    EXPECT_EQ(list.Header().ColumnAt(POINT{item.right - 3, item.top + 5}), -1);
    RECT last = {};
    list.Header().GetItemRect(list.GetColumnCount() - 1, last);
    EXPECT_EQ(list.Header().ColumnAt(POINT{last.right + 20, last.top + 5}), -1);  // right of the last item
    list.Header().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 10, item.top + 5));
    list.Header().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 10, item.top + 5));
    // The header posts the click instead of sending it, so the list sorts only once the message is
    // pumped.
    PumpMessages(50);
    EXPECT_EQ(list.m_nSortColumn, 1);
}

TEST_P(UserList, HiddenColumnsStayClosedAndNarrowOnesWiden)
{
    list.HideColumn(5);
    // Hiding twice is the same as hiding once: the single ShowColumn below is enough to open the
    // column again.
    list.HideColumn(5);
    list.SetColumnWidth(3, 5);
    list.SetHeaderOwnerDraw();
    PumpMessages(50);
    EXPECT_EQ(list.GetColumnWidth(5), 0);
    // The width 5 is raised to 20 when the header is set up again, while the hidden column must
    // stay at 0 and not be widened with it.
    EXPECT_EQ(list.GetColumnWidth(3), 20);
    list.ShowColumn(5);
    list.SetColumnWidth(5, 40);
    list.SetHeaderOwnerDraw();
    PumpMessages(50);
    EXPECT_EQ(list.GetColumnWidth(5), 40);
}

// Columns made after the header was skinned, and a column given a new
// format, are drawn by the header too: their owner passes over no items.
TEST_P(UserList, ColumnsMadeLaterAreDrawnByTheSkinnedHeader)
{
    ASSERT_TRUE(list.SetColumns("甲,60;乙,60;丙,60"));
    LVCOLUMNA format = {};
    // Changes the format alone, with a value that lacks the owner-draw flag, so the flag has to be
    // put back for column 1.
    format.mask = LVCF_FMT;
    format.fmt = LVCFMT_RIGHT;
    list.SendMessage(LVM_SETCOLUMNA, 1, reinterpret_cast<LPARAM>(&format));
    ASSERT_EQ(list.Header().GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        list.Header().GetItem(i, item);
        EXPECT_TRUE(item.fmt & HDF_OWNERDRAW) << "column " << i;
    }
}

// Kept outside the fixture because a plain window procedure has no object to count in.
int g_headerPaints = 0;
WNDPROC g_headerProc = nullptr;

// Counts the paints and hands each message on to the header's former procedure, so the header
// behaves as before.
LRESULT CALLBACK CountHeaderPaints(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT)
        ++g_headerPaints;
    return ::CallWindowProcA(g_headerProc, window, msg, wParam, lParam);
}

// A row's change paints the row, not the header above it.
TEST_P(UserList, ARowsChangeLeavesTheHeaderUnpainted)
{
    ListUser users[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (ListUser& user : users)
        AddUser(user, {"张三", "玩家", "1"});
    ::UpdateWindow(host.m_hWnd);
    // Lets earlier paints finish before the counter is reset, so they are not taken for a result
    // of the row's change.
    PumpMessages(50);
    HWND header = list.Header().m_hWnd;
    g_headerPaints = 0;
    g_headerProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountHeaderPaints)));
    list.SetCellText(1, 2, "5");
    RECT row = {};
    list.GetItemRect(1, row, LVIR_BOUNDS);
    // Invalidates the row's rectangle alone; any paint the header gets after this is counted.
    list.InvalidateRect(&row, FALSE);
    ::UpdateWindow(host.m_hWnd);
    PumpMessages(50);
    ::SetWindowLongPtrA(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_headerProc));
    EXPECT_EQ(g_headerPaints, 0);
    EXPECT_EQ(list.GetItemText(1, 2), "5");
}

TEST_P(UserList, ManyRowsShowTheSkinnedBarAndAPicture)
{
    // Static, so the pointers in the rows stay valid after the body returns, while the fixture
    // still holds the list.
    static ListUser users[40];
    const char* names[] = {"张三", "李四", "王五", "赵六", "孙七", "周八", "吴九", "郑十"};
    for (int i = 0; i < 40; ++i) {
        // Ids run from 1 to 40, so index 6 is the logged-in user, and every fifth user has
        // identity 2.
        users[i] = {static_cast<uint32_t>(i + 1), 0, i % 5 == 0 ? 2 : 0};
        // For i = 5 the cells after the name and role are 5, 185, 935 and 10005.
        const int row = AddUser(users[i], {names[i % 8] + std::to_string(i), i % 5 == 0 ? "管理员" : "玩家",
                                           std::to_string(i % 9), std::to_string(i * 37), std::to_string(1000 - i * 13),
                                           std::to_string(10000 + i)});
        if (i % 5 == 0)
            list.SetRowColors(row, RGB(0, 0, 0xE4), kColourNotSet);
    }
    list.SortItems(0, TRUE);
    list.Header().m_nSortColumn = 0;
    list.Header().m_bSortAscending = TRUE;
    list.SyncScrollBars(FALSE);
    PumpMessages(100);
    // Forty rows do not fit the 300-pixel window, so the vertical bar must show.
    EXPECT_TRUE(list.VertBar().IsWindowVisible());
    const RECT bar = list.VertBar().GetWindowRect();
    const RECT client = list.GetWindowRect();
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.right - bar.left, 16);
    const WindowPicture picture(host);
    // A file name for each kind of list, so the second run does not overwrite the first picture.
    picture.Save(GetParam() ? "user_list_virtual.bmp" : "user_list.bmp");
    // The first rows stripe pale blue and white.
    RECT row0 = {};
    RECT row1 = {};
    list.GetItemRect(0, row0, LVIR_BOUNDS);
    list.GetItemRect(1, row1, LVIR_BOUNDS);
    const WindowPicture rows(list);
    // COLORREF stores blue in the high byte, so 0xFFEFEF is full blue with slightly less green and
    // red. The sample lies in the last column, 30 pixels from the row's right end.
    EXPECT_EQ(rows.Pixel(row0.right - 30, (row0.top + row0.bottom) / 2), COLORREF(0xFFEFEF));
    EXPECT_EQ(rows.Pixel(row1.right - 30, (row1.top + row1.bottom) / 2), COLORREF(0xFFFFFF));
}

// Runs each case twice, and the names end in Items or Virtual to tell which kind of list failed.
INSTANTIATE_TEST_SUITE_P(ItemsAndVirtual, UserList, ::testing::Values(DWORD(0), DWORD(LVS_OWNERDATA)),
                         [](const ::testing::TestParamInfo<DWORD>& info) { return info.param ? "Virtual" : "Items"; });

}  // namespace
