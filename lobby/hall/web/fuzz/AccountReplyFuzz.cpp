// Replies of the portal's account pages: any bytes, read as QueryLoan reads
// them (its buffer holds less, but the parser takes any text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "hall/web/AccountForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    stAccountReply reply;
    if (ParseAccountReply(text.c_str(),
                          {"IsVip", "VipExpire", "GameCoin", "IsLoaned", "LoanGC", "LoanExpiredDT", "CurDate"}, reply)) {
        volatile int sink = 0;
        for (const std::string& value : reply.values) {
            sink = AccountInteger(value);
            sink = AccountRoundedBalance(value);
        }
        (void)sink;
    }
    return 0;
}
