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

// Registration (template 178).
#define IDC_REG_RESET 3
#define IDC_REG_PASSWORD 1019
#define IDC_REG_USER 1020
#define IDC_REG_CONFIRM 1021
#define IDC_REG_EMAIL 1022
#define IDC_REG_NICKNAME 1023
#define IDC_REG_IDENTITY 1024
#define IDC_REG_HEAD 1059
#define IDC_REG_CLOSE 1100
#define IDC_REG_CHECK_NAME 1131
#define IDC_REG_AGREE 1132
#define IDC_REG_MALE 1133
#define IDC_REG_FEMALE 1134
#define IDC_REG_AGREEMENT 1149
