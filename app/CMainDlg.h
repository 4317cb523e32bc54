// The main dialog, the program's only window: the file list, the output choice, Convert and Stop,
// and the wiring of the list, the progress bar and the conversion worker.
#pragma once
#include "CDialog.h"
#include "CDynamicLayout.h"
#include "CFileListCtrl.h"
#include "ConvertWorker.h"
#include "PercentProgressCtrl.h"
#include "Settings.h"

#include <string>
#include <vector>

class CMainDlg : public CDialog {
public:
    explicit CMainDlg(CWnd* pParent = nullptr);
    // Ends the worker's thread first, so that nothing of the worker outlasts the dialog's members.
    ~CMainDlg() override;

    // 1 when the text from the last dot of the whole name is ".jpg" or ".jpeg", in any case.
    static BOOL IsJpegFileName(LPCTSTR pszName);
    // Tells the user that the Open or Save dialog (pszDialog) failed, with its error and what that
    // means (pszConsequence); nothing for success or Cancel.
    static void ReportFileDialogFailure(HRESULT hrError, LPCTSTR pszDialog, LPCTSTR pszConsequence);
    // Add Files, Save to PDF, Sort Files, Delete All and the list's editing; Convert stays as it is.
    void EnableCommandButtons(BOOL bEnable);
    // Files and folders given to the program (its command line, a drop): JPEG files are appended in
    // the order given, a folder's JPEG files in Explorer's order. What was passed over is said in the
    // status line.
    // unnamed: how many more were given whose names this system cannot hold, told with the rest.
    void AddGivenPaths(const std::vector<std::string>& paths, int unnamed = 0);

    // Set before DoModal: where the settings are kept (empty: nowhere), and the paths the program was
    // started with.
    std::string m_strSettingsPath;
    std::vector<std::string> m_startPaths;
    int m_startUnnamed = 0;

    // The dialog's own view of a run, kept from the worker's stream of states alone.
    enum class RunState { Idle, Running, Stopping };

    // Members in this order: constructed in it, destroyed in the reverse.
    CConvertWorker m_worker;
    CPercentProgressCtrl m_progress;
    CFileListCtrl m_list;  // its rows are the input pictures, in page order
    HICON m_hIcon;         // the program's icon; shared, never destroyed
    Settings m_settings;   // read when the window opens, written when it closes
    RunState m_runState = RunState::Idle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape do nothing: only closing the window ends the dialog.
    void OnOK() override;
    void OnCancel() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnClose();
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnSize(UINT nType, LPARAM lParam);
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    void OnDropFiles(HDROP hDrop);
    void OnAddFiles();
    void OnConvert();
    void OnSaveToPdf();
    void OnPageOptions();
    void OnDeleteAll();
    void OnSortFiles();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnMoveToTop();
    void OnMoveToBottom();
    void OnSelectAll();
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void OnListItemChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnListRowsChanged(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnRefreshCommands(WPARAM wParam, LPARAM lParam);
    LRESULT OnConvertEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Each control keeps its place against the edges it belongs to.
    void SetUpLayout();
    void RestoreWindowPlace();
    void RememberWindowPlace();
    // Closing, however asked for: the run is stopped, the settings kept, the dialog ended.
    void CloseWindow();
    // Until the running job has ended, answering only the worker's reports.
    void WaitForRunToEnd();
    // The buttons and the list's editing, from the run and the list's rows and selection.
    void UpdateCommands();
    // Asks for UpdateCommands once the present burst of list notifications is over.
    void RefreshCommandsSoon();
    // The count and size of the pictures, and what the last addition passed over.
    void ShowListStatus();
    void ListRowsChanged();

    CDynamicLayout m_layout;
    SIZE m_minimumSize;             // the window's size from its template: it never gets smaller
    BOOL m_bCommandsEnabled;        // FALSE while a job runs
    BOOL m_bRefreshPosted;
    BOOL m_bSessionEnding;          // no box may wait for an answer then
    std::string m_strAddNote;       // what the last addition passed over, for the status line

    // The job as the list and the output box stand now.
    ConvertJob JobFromWindow() const;
    // The Convert button's label and the other buttons, from m_runState.
    void ShowRunState();
    void EndRun(const ConvertEvent& event);
    // Selects the refused picture's row, scrolls it into view and gives the list the keyboard.
    void ShowRefusedRow(int nRow);
    // The success box, with the information icon; Yes opens the PDF in the user's viewer.
    void OfferToOpen(const std::string& doneText, const std::string& pdfPath);
    // Takes the job's pictures out of the list once they are all in the PDF; rows added during the
    // run stay.
    void RemoveConvertedRows(const ConvertJob& job);
    // Hands the job to the worker and shows the run's face.
    void StartRun(const ConvertJob& job);
    // The output was held open by another program (CMainDlgOutputInUse.cpp).
    void ResolveOutputInUse(const ConvertEvent& event, const ConvertJob& job);

    ConvertJob m_runningJob;  // what the run in progress was given
};
