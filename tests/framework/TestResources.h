// Identifiers of the framework tests' own resources.
#pragma once

#define IDD_TEST_DIALOG 200
#define IDC_TEST_BUTTON 1001
#define IDC_TEST_LIST 1002
#define IDC_TEST_PROGRESS 1003
#define IDC_TEST_PAINTED 1004
#define IDC_TEST_MISSING 1099
#define IDS_TEST_ABOUT 300
#define IDS_TEST_MISSING 399
