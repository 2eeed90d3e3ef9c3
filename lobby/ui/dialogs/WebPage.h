// An embedded web page as the toolkit's windows see it (the web prompt, the
// user tip's figure): made as a child window, placed by its owner and sent
// to addresses. The hall's browser dialog (hall/web/DlgWebBrowser.h)
// implements it with the web browser control; tests use plain windows.
#pragma once

#include <windows.h>

#include <string>

class IWebPage
{
public:
    virtual ~IWebPage() = default;

    // Creates the page as a child dialog of the parent; FALSE on failure.
    virtual BOOL CreatePage(HWND parent) = 0;
    virtual HWND GetPageWindow() const = 0;
    // Navigates when the URL differs from the current one (ignoring case)
    // or when forced; posts the data, form-encoded, when given.
    virtual void Navigate(const std::string& url, BOOL force, const char* postData) = 0;
};
