// Identifiers of the program's resources and of the main dialog's controls.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDR_MAINFRAME 128

#define IDC_FILE_LIST 1000
#define IDC_CONVERT 1001
#define IDC_PROGRESS 1002
#define IDC_ADD_FILES 1003
#define IDC_SAVE_PDF 1004
#define IDC_DELETE_ALL 1005
#define IDC_OUTPUT_PATH 1006
#define IDC_STATUS 1007
#define IDC_SORT_FILES 1008
