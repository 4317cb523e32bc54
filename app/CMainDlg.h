// The main dialog, the program's only window: the file list, the output choice, Convert and Stop,
// and the wiring of the list, the progress bar and the conversion worker.
#pragma once
#include "CDialog.h"
#include "ConvertWorker.h"
#include "PercentProgressCtrl.h"
#include "ReorderListCtrl.h"

class CMainDlg : public CDialog {
public:
    explicit CMainDlg(CWnd* pParent = nullptr);
    // Ends the worker's thread first, so that nothing of the worker outlasts the dialog's members.
    ~CMainDlg() override;

    // 1 when the text from the last dot of the whole name is ".jpg" or ".jpeg", in any case.
    static BOOL IsJpegFileName(LPCTSTR pszName);
    // Sorts rows nLow..nHigh (-1: the last row) of the list by the text of column nCol, moving whole
    // rows inside the control; FALSE when there was nothing to do.
    BOOL SortListRows(int nCol, int nLow, int nHigh);
    // Tells the user why the Open dialog of Add Files failed (CommDlgExtendedError's code); nothing
    // for 0, which is Cancel.
    static void ReportAddFilesFailure(DWORD dwError);
    // Add Files, Save to PDF, Sort Files and Delete All; Convert and the list stay as they are.
    void EnableCommandButtons(BOOL bEnable);

    // The dialog's own view of a run, kept from the worker's stream of states alone.
    enum class RunState { Idle, Running, Stopping };

    // Members in this order: constructed in it, destroyed in the reverse.
    CConvertWorker m_worker;
    CPercentProgressCtrl m_progress;
    CReorderListCtrl m_list;  // its rows are the input pictures, in page order
    HICON m_hIcon;            // the program's icon; shared, never destroyed
    RunState m_runState = RunState::Idle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape do nothing: only closing the window ends the dialog.
    void OnOK() override;
    void OnCancel() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDropFiles(HDROP hDrop);
    void OnAddFiles();
    void OnConvert();
    void OnSaveToPdf();
    void OnDeleteAll();
    void OnSortFiles();
    LRESULT OnConvertEvent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The job as the list and the output box stand now.
    ConvertJob JobFromWindow() const;
    // The Convert button's label and the other buttons, from m_runState.
    void ShowRunState();
    void EndRun(const ConvertEvent& event);
    // Takes the job's pictures out of the list once they are all in the PDF; rows added during the
    // run stay.
    void RemoveConvertedRows(const ConvertJob& job);

    ConvertJob m_runningJob;  // what the run in progress was given

    void ExchangeRows(int nRowA, int nRowB);
    int ColumnCount() const;
};
