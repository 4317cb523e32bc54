// Identifiers of the program's resources and of the main dialog's controls.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDD_PAGE_OPTIONS 103
#define IDR_MAINFRAME 128
#define IDR_FILE_LIST_MENU 129
#define IDR_VIEW_MENU 130
#define IDR_MAIN_KEYS 131

#define IDC_FILE_LIST 1000
#define IDC_CONVERT 1001
#define IDC_PROGRESS 1002
#define IDC_ADD_FILES 1003
#define IDC_SAVE_PDF 1004
#define IDC_REMOVE_ALL 1005
#define IDC_OUTPUT_PATH 1006
#define IDC_STATUS 1007
#define IDC_SORT_FILES 1008
#define IDC_REMOVE 1009
#define IDC_MOVE_UP 1010
#define IDC_MOVE_DOWN 1011
#define IDC_PAGE_OPTIONS 1012

// Commands of the file list's context menu beside the buttons' own.
#define IDM_MOVE_TO_TOP 1013
#define IDM_MOVE_TO_BOTTOM 1014
#define IDM_SELECT_ALL 1015
#define IDC_ROTATE_LEFT 1016
#define IDC_ROTATE_RIGHT 1017
#define IDC_VIEW 1018
#define IDC_PAGE_CHOICE 1019
#define IDM_UNDO 1020
#define IDM_REDO 1021
#define IDM_VIEW_DETAILS 1022
#define IDM_VIEW_PICTURES 1023
#define IDM_OPEN 1024

// The Page Options dialog's controls.
#define IDC_PAGE_ORIENTATION 1100
#define IDC_PAGE_SIZE_PICTURE 1101
#define IDC_PAGE_SIZE_AT_DPI 1102
#define IDC_PAGE_SIZE_A4 1103
#define IDC_PAGE_SIZE_LETTER 1104
#define IDC_PAGE_DPI 1105
#define IDC_PAGE_MARGIN_LABEL 1106
#define IDC_PAGE_MARGIN 1107
#define IDC_PAGE_MARGIN_UNIT 1108
