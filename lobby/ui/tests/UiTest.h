// Resource ids of the toolkit tests' dialogs.
#pragma once

#define IDD_TEST_SKINNED 200
#define IDD_TEST_HOST 201
#define IDD_TEST_MAIN 202

#define IDC_TEST_STATIC 1100
#define IDC_TEST_EDIT 1101
#define IDC_TEST_LINK 1102
#define IDC_TEST_CAPTION 1103
#define IDC_TEST_LEFT 1007
#define IDC_TEST_RIGHT 1000
#define IDC_TEST_VBAR 1012
#define IDC_TEST_HBAR 1013
#define IDC_TEST_BELOW 1014
