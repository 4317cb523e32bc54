// The main dialog, the program's only window: the pictures (a model shown by the list), the output
// choice, Convert and Stop, and the wiring of the list, the progress bar and the conversion worker.
#pragma once
#include "CDialog.h"
#include "CDynamicLayout.h"
#include "CFileListCtrl.h"
#include "ConvertWorker.h"
#include "DialogKeys.h"
#include "FileDropTarget.h"
#include "LookPool.h"
#include "PercentProgressCtrl.h"
#include "PictureList.h"
#include "Settings.h"
#include "ThumbnailCache.h"
#include "WindowState.h"

#include <string>
#include <vector>

class CMainDlg : public CDialog {
public:
    explicit CMainDlg(CWnd* pParent = nullptr);
    // Ends the worker's thread first, so that nothing of the worker outlasts the dialog's members.
    ~CMainDlg() override;

    // 1 when the text from the last dot of the whole name is a picture's extension the list takes,
    // in any case.
    static BOOL IsJpegFileName(LPCTSTR pszName);
    // Tells the user that the Open or Save dialog (pszDialog) failed, with its error and what that
    // means (pszConsequence); nothing for success or Cancel.
    static void ReportFileDialogFailure(HRESULT hrError, LPCTSTR pszDialog, LPCTSTR pszConsequence);
    // Files and folders given to the program (its command line, a drop): pictures go in at nAt (-1:
    // the end) in the order given, a folder's pictures in Explorer's order. What was passed over, or
    // was in the list already, is said in the status line.
    // unnamed: how many more were given whose names this system cannot hold, told with the rest.
    void AddGivenPaths(const std::vector<std::string>& paths, int unnamed = 0, int nAt = -1);
    // Adds pictures to the list at nAt (-1: the end) as one step of undo, reading their sizes now.
    void AddPictures(const std::vector<std::string>& paths, int nAt = -1);

    // Set before DoModal: where the settings are kept (empty: nowhere), and the paths the program was
    // started with.
    std::string m_strSettingsPath;
    std::vector<std::string> m_startPaths;
    int m_startUnnamed = 0;

    // Members in this order: constructed in it, destroyed in the reverse.
    CConvertWorker m_worker;
    PictureList m_pictures;  // the pictures in page order: the list only shows them
    ThumbnailCache m_thumbnails;
    CLookPool m_looks;       // looks at added pictures; stopped before the members above go
    CPercentProgressCtrl m_progress;
    CFileListCtrl m_list;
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
    void OnProperties();
    void OnRemoveAll();
    void OnSortFiles();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnMoveToTop();
    void OnMoveToBottom();
    void OnRotateLeft();
    void OnRotateRight();
    void OnUndo();
    void OnRedo();
    void OnSelectAll();
    void OnOpen();
    void OnView();
    void OnViewDetails();
    void OnViewPictures();
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void OnListItemChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnListEdit(NMHDR* pNotify, LRESULT* pResult);
    void OnListColumnClick(NMHDR* pNotify, LRESULT* pResult);
    void OnListActivate(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnRefreshCommands(WPARAM wParam, LPARAM lParam);
    LRESULT OnConvertEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnPicturesLooked(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnFilesDropped(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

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

    // After every edit of the model: the list shows it with these rows selected, the status line
    // and the commands follow. An edit ends what a finished run's status line said.
    void ModelChanged(const std::vector<int>& selected);
    // Every control's enabled state and text, from the model, the selection and the run (one place).
    void UpdateWindowState();
    // Asks for UpdateWindowState once the present burst of list notifications is over.
    void RefreshCommandsSoon();
    // The status line's one writer: a run's text while there is one, else the list's.
    void ShowStatus();
    void SetRunText(const std::string& text);
    void SetView(ListView view);
    // The pictures without a look yet go to the pool, in list order (CMainDlgLooks.cpp).
    void QueueLooks();
    void SortBy(SortKey key, bool descending);
    void Turn(int quarterTurns);

    // Files dropped on the window, from either way of dropping (CMainDlgAdd.cpp).
    struct DroppedFiles {
        std::vector<std::string> paths;
        std::vector<std::wstring> unusable;  // names this system cannot hold
        int insertAt = -1;                   // -1: the end
    };
    DroppedFiles ReadDrop(HDROP hDrop, POINT screenAt) const;
    int DropIndexAt(POINT screenAt) const;
    void AddDropped(const DroppedFiles& dropped);
    // Files hovering from Explorer: the insertion mark shows where they would land.
    bool HoverFiles(POINT screenAt);
    void DropFilesLater(HDROP hDrop, POINT screenAt);

    CDialogKeys m_keys;
    CFileDropTarget m_dropTarget{{[this](POINT at) { return HoverFiles(at); },
                                  [this] { m_list.SetInsertionMark(-1); },
                                  [this](HDROP drop, POINT at) { DropFilesLater(drop, at); }}};
    std::vector<DroppedFiles> m_pendingDrops;
    CDynamicLayout m_layout;
    SIZE m_minimumSize;             // the window's size from its template: it never gets smaller
    BOOL m_bRefreshPosted;
    BOOL m_bSessionEnding;          // no box may wait for an answer then
    std::string m_strAddNote;       // what the last addition passed over, for the status line
    std::string m_strRunText;       // what the last run said, until the list is next edited
    int m_sortColumn = -1;          // the column the list was last sorted by from its header
    bool m_sortDescending = false;

    // The job as the model and the output box stand now.
    ConvertJob JobFromWindow() const;
    // Asks where to save when no output is chosen yet; false when the user cancelled.
    bool ChooseOutput();
    // The rows marked as refused, named in one box: true to convert the others.
    bool ConfirmRefusedRows(ConvertJob* pJob);
    void EndRun(const ConvertEvent& event);
    // Selects the refused picture's row, scrolls it into view and gives the list the keyboard.
    void ShowRefusedRow(int nRow);
    // The success box, with the information icon; Yes opens the PDF in the user's viewer.
    void OfferToOpen(const std::string& doneText, const std::string& pdfPath);
    // Hands the job to the worker and shows the run's face.
    void StartRun(const ConvertJob& job);
    // The output was held open by another program (CMainDlgOutputInUse.cpp).
    void ResolveOutputInUse(const ConvertEvent& event, const ConvertJob& job);

    ConvertJob m_runningJob;        // what the run in progress was given
    std::vector<int> m_runningRows; // the row of each of its pictures
    std::vector<std::string> m_runNotes;  // what the run's pictures were noted for, told at the end
};
