// The user list of the room client's panels: a colour list with the skinned
// header, two skinned scroll bars in place of the system ones, columns made
// from one text, hidden columns, and a sort that puts the logged-in user
// first, then higher identities, then orders by a column's texts (as
// numbers where they are numbers).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ui/controls/ColorListCtrl.h"
#include "GdiObject.h"
#include "ui/controls/SkinHeaderCtrl.h"
#include "ui/controls/SkinScrollBar.h"

// The room client's user record. The room owns every record; a list only
// points at them and learns what it sorts by through a RowUserReader.
struct stRoomUser;

// Reads a row's item data for the sort: the user id and the identity code
// (larger is higher) of the row's user; false when the data is no user.
using RowUserReader = bool (*)(LPARAM itemData, uint32_t& userId, int32_t& identity);

class CUserListCtrl : public CColorListCtrl
{
public:
    CUserListCtrl() = default;

    // Set by an owner whose rows are users: the logged-in user's row and
    // higher identities then lead. Without a reader (the voice-group list
    // keeps chat-room ids) rows sort by their texts alone.
    void SetRowUserReader(RowUserReader reader) { m_pfnReadRowUser = reader; }

    // Rebuilds every column from "heading, width, alignment;..." (width 100
    // when missing; alignment 1 centre, 2 right, else left). All rows go.
    BOOL SetColumns(const std::string& text);
    void SubclassHeader();
    void SetHeaderOwnerDraw();
    void HideColumn(int column) { m_setHiddenColumns.insert(column); }
    // -1 shows every column.
    void ShowColumn(int column);
    void SortItems(int column, BOOL ascending);
    BOOL HasColumnHeader(int ignored = 0) const;
    void SyncScrollBars(BOOL force);

    void SetItemRecord(int row, const stRoomUser* record) { SetItemData(row, reinterpret_cast<LPARAM>(record)); }
    const stRoomUser* GetItemRecord(int row) const { return reinterpret_cast<const stRoomUser*>(GetItemData(row)); }
    void SetCellText(int row, int column, const std::string& text) { SetItemText(row, column, text); }
    // 2 selected else 4; 8 checked else 0x10; 0x20 focused else 0x40.
    UINT GetItemStates(int row) const;
    BOOL SetItemStates(int row, UINT flags);

    CSkinHeaderCtrl& Header() { return m_header; }
    CSkinScrollBar& VertBar() { return m_vertBar; }
    CSkinScrollBar& HorzBar() { return m_horzBar; }

    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
    int m_nCompareColumn = -1;
    int m_nCompareFor = -1;
    std::set<int> m_setHiddenColumns;

protected:
    void PreSubclassWindow() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(NMHDR* header) override;
    void OnSize(UINT type, int width, int height) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnPaint() override;
    LRESULT OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) override { return 0; }

private:
    enum enBarLayout
    {
        BARS_NONE,
        BARS_VERTICAL,
        BARS_BOTH,
        BARS_HORIZONTAL,
    };

    void OnHeaderColumnClick(int column);
    void FixColumnWidths();

    CSkinHeaderCtrl m_header;
    CSkinScrollBar m_vertBar;
    CSkinScrollBar m_horzBar;
    CFont m_headerFont;
    enBarLayout m_nBarLayout = BARS_NONE;
    RowUserReader m_pfnReadRowUser = nullptr;
};
