// Resource ids of the account dialogs (AccountDialogs.rc).
#pragma once

#define IDD_USER_INFO 150
#define IDD_REGISTER 178
#define IDD_COIN_EXCHANGE 192

// Shared by the account dialogs.
#define IDC_ACCOUNT_CLOSE 1010
#define IDC_ACCOUNT_GAME_COINS 1084
#define IDC_ACCOUNT_PREPAID 1142

// Coin exchange (template 192).
#define IDC_COIN_SLIDER 1135
#define IDC_COIN_AMOUNT 1143

// User information (template 150).
#define IDC_INFO_SCULPT_PAGE 1047
#define IDC_INFO_PROP_PAGE 1048
#define IDC_INFO_RICH_PAGE 1049
#define IDC_INFO_STYLE 1050
#define IDC_INFO_USER 1051
#define IDC_INFO_HINT 1056
#define IDC_INFO_NICKNAME 1057
#define IDC_INFO_FIGURE 1060
