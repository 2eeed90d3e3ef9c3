// The login watch's arithmetic and texts, without windows.h (built natively
// too): the watch parameter of the start block, the limits of its period
// and report cycles, and the report's query text and address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One failure recorded on the way to a login.
struct stWatchResult
{
    int32_t nCode = 0;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
};

// Codes the login paths record.
enum enWatchCode : int32_t
{
    WATCH_NO_SERVER_LIST = 0,   // "没有读取到登录服务器配置"
    WATCH_NO_CONNECTION = 1,    // "创建网络连接失败"
    WATCH_GAME_LIST = 2,        // the game list did not load
    WATCH_CONNECT_FAILED = 3,   // "连接登录服务器失败"
    WATCH_NOT_VERIFIED = 4,     // "无法验证登录信息！"
    WATCH_LOGIN_REFUSED = 5,    // the login server refused
};

struct stWatchPlan
{
    int nPeriodSeconds = 180;  // one cycle
    int nCyclesPerReport = 5;
};

// "<minutes>-<count>": the minutes (the leading decimal of the whole text)
// and the count (that after the first "-"); both 0 without a "-". Numbers
// beyond int's range are held at its ends.
void SplitWatchParameter(const char* parameter, int& minutes, int& count);

// The period is taken from 60 to 1800 seconds, the cycles from 2 to 10;
// outside those the defaults stay.
stWatchPlan MakeWatchPlan(int periodSeconds, int cyclesPerReport);

// The plan of a watch parameter: its minutes as seconds (no overflow for
// any number of minutes) and its count, within the limits above.
stWatchPlan WatchPlanFromParameter(const char* parameter);

// "3;5;0(7|9);": each code, with its two values in brackets when either is
// not 0, and a ";" after each.
std::string FormatWatchResults(const std::vector<stWatchResult>& results);

// The watch service's address for the results text, cut to 511 characters.
std::string WatchReportUrl(const std::string& host, const std::string& resultsText);
