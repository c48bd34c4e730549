// Resource and control identifiers of the main window and its menus.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_ZRVTOOL_DIALOG 102

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDC_BROWSER 1000
#define IDC_HIDE 1001
#define IDC_STOP 1002
#define IDC_START 1003
#define IDC_ADDRESS 1004
#define IDC_REFRESH 1006
#define IDC_SETTINGS 1007
#define IDC_OPERATOR 1169
#define IDC_PROFILE 1192
#define IDC_ADD_OPERATOR 1217
#define IDC_SHOP_LINK 1366
#define IDC_GUIDE_LINK 1370
#define IDC_GO 1421
#define IDC_LOG_FOLDER 1502

// The recorder of stage titles (opened from the window's system menu).
#define IDD_RECORDER 150
#define IDC_RECORDER_TABLE 1601
#define IDC_RECORDER_INDEX 1602
#define IDC_RECORDER_VARIANT 1603
#define IDC_RECORDER_READ 1604
#define IDC_RECORDER_VALUE 1605
#define IDC_RECORDER_STATUS 1606
#define IDM_RECORD_TITLES 0x0110

// Tray menu commands.
#define ID_TRAY_EXIT 3000
#define ID_TRAY_CANCEL 3001
#define ID_TRAY_SHOW 3002
#define ID_TRAY_LOG 3003
