// What the game download asks of the room's table view that wanted it:
// the view sits down again once the game is installed.
#pragma once

#include <windows.h>

class IDownloadTableView
{
public:
    virtual ~IDownloadTableView() = default;

    // The view's window; the download acts on the view only while it exists.
    virtual HWND GetViewWindow() const = 0;
    // Marks the game busy while its download or installation runs. Called
    // from the download's worker thread.
    virtual void SetDownloadEvent(BOOL set) = 0;
    // Sits down at the table and seat after a finished download.
    virtual void SitAfterDownload(int table, int seat) = 0;
};
