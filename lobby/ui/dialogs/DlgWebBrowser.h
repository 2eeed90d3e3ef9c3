// The embedded browser page as the web prompt sees it. The hall client's
// browser dialog (a child dialog from template 129 that hosts the web
// browser control) implements it.
#pragma once

#include <windows.h>

#include <string>

class CDlgWebBrowser
{
public:
    virtual ~CDlgWebBrowser() = default;

    // Creates the page as a child dialog of the parent; FALSE on failure.
    virtual BOOL CreatePage(HWND parent) = 0;
    virtual HWND GetPageWindow() const = 0;
    // Navigates when the URL differs from the current one (ignoring case)
    // or when forced; posts the data, form-encoded, when given.
    virtual void Navigate(const std::string& url, BOOL force, const char* postData) = 0;
};
