// Resource ids of the settings dialog, its pages, the account dialog and the
// operator dialog. Control ids are the ones the settings file schema names;
// several pages reuse a number for different controls (each page is its own
// dialog), so most ids appear in the page tables as plain numbers.
#pragma once

#define IDD_SETTING_DIALOG 130
#define IDD_TAB_PAGE_ONE 131
#define IDD_TAB_PAGE_TWO 132
#define IDD_ACCOUNT_DIALOG 134
#define IDD_TAB_PAGE_THREE 135
#define IDD_TAB_PAGE_FOUR 136
#define IDD_ADD_SP 141

// Settings dialog.
#define IDC_SETTING_TAB 1012
#define IDC_SET_MAIN_ACCOUNT 1094
#define IDC_SETTING_HINT 1198

// Account dialog.
#define IDC_ACCOUNT_USER 1095
#define IDC_ACCOUNT_PASSWORD 1096
#define IDC_ACCOUNT_AUTO_LOGIN 1097
#define IDC_ACCOUNT_ZONE 1124
#define IDC_ACCOUNT_HOUR 1260
#define IDC_ACCOUNT_MINUTE 1261
#define IDC_ACCOUNT_TIMED 1262

// Operator dialog.
#define IDC_ADD_SP_NAME 1218
#define IDC_ADD_SP_ADDRESS 1219
#define IDC_ADD_SP_CONFIRM 1220
