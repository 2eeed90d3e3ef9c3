// The game installer download: a modeless skinned dialog with a bar, whose
// worker thread fetches the installer over HTTP into the program folder's
// "DownTemp\", checks its signature, runs it and waits for it.
//
// The creator fills the public members and calls Start. One dialog exists
// per local file: a second Start for the same file shows the running one
// and deletes the new object. The worker reports only by posting
// WM_DOWNLOAD_DONE; the dialog thread writes nothing but the abort flag
// while the worker runs. On WM_DOWNLOAD_DONE the dialog tells the user (or
// the table view, which sits down again), waits for the worker to end,
// leaves the map and deletes itself.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "GdiObject.h"
#include "download/DownloadTableView.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

// Posted by the worker to its dialog. wParam 1: the download failed and the
// error text is set; 0: it ended (done or cancelled). lParam 0.
constexpr UINT WM_DOWNLOAD_DONE = WM_APP + 1;

class CDlgGameDownload : public CSkinDialog
{
public:
    CDlgGameDownload();
    ~CDlgGameDownload() override;

    // Opens the dialog and starts the download, or brings the running
    // dialog of the same local file back into view and deletes this one.
    void Start();

    // The open dialog of a local file, or null. User-interface thread only.
    static CDlgGameDownload* FindRunning(const std::string& localFile);

    std::string m_strUrl;          // "http://" goes in front of a text that is no URL
    std::string m_strLocalFile;    // full path of the installer to write
    std::string m_strLocalFolder;  // its folder (kept for the creator)
    int m_nGameKind = 0;           // 3: a program installed on the machine
    IDownloadTableView* m_pTableView = nullptr;  // the room's view that asked, or null
    int m_nTable = -1;             // where the view sits down afterwards
    int m_nSeat = -1;
    // How long the worker waits for the installer to end before it hides
    // the dialog and reports completion anyway.
    DWORD m_dwInstallerWait = 200 * 1000;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter does nothing
    void OnCancel() override;
    void OnPaint() override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnFinalMessage() override { Dispose(this); }

private:
    bool SplitUrl();
    // Ends the dialog before any download started; the text, when not
    // empty, is shown first.
    void FailBeforeStart(const std::string& text);
    void OnDownloadDone(WPARAM failed);
    void WaitForWorker();
    // The right edge of the bar's fill for the bytes shown so far.
    RECT FillRect() const;

    // Worker side.
    static DWORD WINAPI WorkerEntry(void* self);
    void RunWorker();
    // False (after reporting the error) when the download did not complete.
    bool Download();
    void RunInstaller();
    // Sets the text of the error (enDownloadError) with %1 = code; closes
    // and deletes the local file.
    void Fail(int error, const std::string& code);
    void Fail(int error, DWORD code);
    void DeleteLocalFile();
    void SetTableViewBusy(BOOL busy);

    // The address as read once, written out again for the download.
    std::string m_strAddress;

    std::atomic<bool> m_bAbort{false};
    bool m_bFinished = false;
    bool m_bRegistered = false;
    std::string m_strError;  // written by the worker before it posts
    std::atomic<unsigned long long> m_nShownBytes{0};
    std::atomic<unsigned long long> m_nTotalSize{1};

    HWND m_hTableView = nullptr;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    HANDLE m_hThread = nullptr;

    CSkinButton m_btnCancel;
    CBitmap m_bmpFill;
    CBitmap m_bmpFrame;
    int m_nFillWidth = 0;
    RECT m_rcFrame = {};
    RECT m_rcFill = {};
};
