// Resource ids of the framework tests' dialog.
#pragma once

#define IDD_FRAMEWORK_TEST 100
#define IDC_TEST_LABEL 1001
#define IDC_TEST_BUTTON 1002
#define IDC_TEST_EDIT 1003
