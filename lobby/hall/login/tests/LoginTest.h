// Resource ids of the login tests.
#pragma once

#define IDD_LOGIN_TEST_MAIN 230
