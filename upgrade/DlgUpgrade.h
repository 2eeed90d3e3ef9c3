// The upgrade agent's only window: five steps, the current download's and
// the whole upgrade's progress, one message box per failure. It starts the
// upgrade on a worker thread as soon as it opens and closes itself once the
// component is upgraded (and started).
#pragma once

#include <string>

#include "Button.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"
#include "SkinProgressCtrl.h"
#include "UpgradeJob.h"
#include "UpgradeProgress.h"

class CSkinConfig;

class CDlgUpgrade : public CSkinDialog
{
public:
    explicit CDlgUpgrade(HWND parent = nullptr);
    ~CDlgUpgrade() override;

    // The control id of the highlighted step label, 0 for none.
    int GetCurrentStep() const { return m_nCurrentStep; }
    CUpgradeJob& GetJob() { return m_job; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnCancel() override;
    void OnPaint() override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    // The agent's dialogs paint no centre units.
    void PaintCenter(HDC) override {}
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnUpgrade();
    void OnDownloadProgress(DWORD done, DWORD all);
    void OnTotalSize(int totalKb);
    // Reacts to a message of the worker; FALSE for any other message.
    BOOL OnWorkerMessage(UINT msg);
    void SetStep(int stepId, BOOL erase);
    void ShowMessage(const char* text);
    void EnableUpgradeButton(BOOL enable);
    void ReleaseSkins();

    CSkinButton m_btnUpgrade;
    CSkinButton m_btnCancel;
    CSkinProgressCtrl m_progressTotal;
    CSkinProgressCtrl m_progressFile;
    std::string m_strVersion;
    std::string m_strFileProgress;
    int m_nCurrentStep = 0;
    CUpgradeJob m_job;
    HBITMAP m_hBarFull = nullptr;
    HBITMAP m_hBarEmpty = nullptr;
    RECT m_rcBarEmpty = {};
    RECT m_rcBarFull = {};
    CUpgradeProgress m_progress;
};
