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
