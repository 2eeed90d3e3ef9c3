// A link label: its own colour and font on its parent's background; a
// click opens its URL in the user's browser, or, with post data, in the
// lobby's hall page. Only http and https addresses are handed to the shell.
#pragma once

#include <string>

#include "GdiObject.h"
#include "Static.h"

class CHyperLink : public CStatic
{
public:
    CHyperLink();

    CHyperLink& SetText(const std::string& text);
    CHyperLink& SetTextColor(COLORREF colour);
    CHyperLink& SetUnderline(BOOL underline);
    // SS_NOTIFY on or off: without it the label receives no clicks.
    CHyperLink& SetNotify(BOOL notify);
    CHyperLink& SetLinkCursor(HCURSOR cursor);
    // A null post data empties it.
    CHyperLink& SetUrl(const std::string& url, const char* postData = nullptr);

    const std::string& GetUrl() const { return m_strUrl; }

protected:
    // Hands the address to the shell.
    virtual void OpenInShell(const std::string& url);

    // The label draws its caption in the link's font.
    void PreSubclassWindow() override;

    HBRUSH OnReflectCtlColor(HDC dc, UINT type) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;

private:
    // The parent paints its background under the label again, then the
    // label its caption: the old caption goes with a change.
    void Redraw();

    std::string m_strUrl;
    std::string m_strPostData;
    COLORREF m_crText;
    LOGFONTA m_lfFont = {};
    CFont m_font;
    BOOL m_bNotify = TRUE;
    HCURSOR m_hLinkCursor = nullptr;
};
