/*
 * Finds a fixed Chinese text for a WinHTTP error number in a constant table. The lookup keeps no
 * state and allocates nothing, so it may run on any thread. The texts are narrow literals: their
 * bytes follow the compiler's execution character set, which must agree with the code page the
 * header names.
 */
#include "WinHttpErrorText.h"

#include <winhttp.h>

#include <algorithm>
#include <iterator>

namespace {

// One row of the table. The search does not rely on the rows' order, but of two rows with the same
// number only the first would be found.
struct stErrorText
{
    DWORD error;
    // Points to a string literal, which lives as long as the program: a caller may keep the
    // pointer but must not free it or write through it.
    const char* text;
};

// In the order of the numbers, each with WinHTTP's meaning.
constexpr stErrorText kTexts[] = {
    {ERROR_WINHTTP_OUT_OF_HANDLES, "无法再分配句柄"},
    {ERROR_WINHTTP_TIMEOUT, "操作超时"},
    {ERROR_WINHTTP_INTERNAL_ERROR, "发生内部错误"},
    {ERROR_WINHTTP_INVALID_URL, "地址无效"},
    {ERROR_WINHTTP_UNRECOGNIZED_SCHEME, "不认识的地址协议"},
    {ERROR_WINHTTP_NAME_NOT_RESOLVED, "无法解析服务器的名称"},
    {ERROR_WINHTTP_INVALID_OPTION, "选项无效"},
    {ERROR_WINHTTP_OPTION_NOT_SETTABLE, "该选项只能查询, 不能设置"},
    {ERROR_WINHTTP_SHUTDOWN, "WinHTTP 正在关闭或卸载"},
    {ERROR_WINHTTP_LOGIN_FAILURE, "登录失败"},
    {ERROR_WINHTTP_OPERATION_CANCELLED, "操作在完成前被取消"},
    {ERROR_WINHTTP_INCORRECT_HANDLE_TYPE, "句柄的类型不适合该操作"},
    {ERROR_WINHTTP_INCORRECT_HANDLE_STATE, "句柄的状态不适合该操作"},
    {ERROR_WINHTTP_CANNOT_CONNECT, "无法连接到服务器"},
    {ERROR_WINHTTP_CONNECTION_ERROR, "与服务器的连接被重置或中断"},
    {ERROR_WINHTTP_RESEND_REQUEST, "需要重新发送请求"},
    {ERROR_WINHTTP_SECURE_CERT_DATE_INVALID, "服务器的证书已过期或尚未生效"},
    {ERROR_WINHTTP_SECURE_CERT_CN_INVALID, "服务器的证书与主机名不符"},
    {ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED, "服务器要求客户端证书"},
    {ERROR_WINHTTP_SECURE_INVALID_CA, "服务器的证书由不受信任的机构签发"},
    {ERROR_WINHTTP_SECURE_CERT_REV_FAILED, "无法检查服务器的证书是否已被吊销"},
    {ERROR_WINHTTP_CANNOT_CALL_BEFORE_OPEN, "请求打开前不能调用该函数"},
    {ERROR_WINHTTP_CANNOT_CALL_BEFORE_SEND, "请求发送前不能调用该函数"},
    {ERROR_WINHTTP_CANNOT_CALL_AFTER_SEND, "请求发送后不能再调用该函数"},
    {ERROR_WINHTTP_CANNOT_CALL_AFTER_OPEN, "请求打开后不能再调用该函数"},
    {ERROR_WINHTTP_HEADER_NOT_FOUND, "找不到所要的头"},
    {ERROR_WINHTTP_INVALID_SERVER_RESPONSE, "服务器没有应答, 或应答无效"},
    {ERROR_WINHTTP_INVALID_HEADER, "头无效"},
    {ERROR_WINHTTP_INVALID_QUERY_REQUEST, "对头的查询无效"},
    {ERROR_WINHTTP_HEADER_ALREADY_EXISTS, "头已存在"},
    {ERROR_WINHTTP_REDIRECT_FAILED, "转向失败"},
    {ERROR_WINHTTP_SECURE_CHANNEL_ERROR, "TLS 安全通道出错"},
    {ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT, "代理的自动配置脚本有错"},
    {ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT, "无法下载代理的自动配置脚本"},
    {ERROR_WINHTTP_SECURE_INVALID_CERT, "服务器的证书无效"},
    {ERROR_WINHTTP_SECURE_CERT_REVOKED, "服务器的证书已被吊销"},
    {ERROR_WINHTTP_NOT_INITIALIZED, "WinHTTP 尚未初始化"},
    {ERROR_WINHTTP_SECURE_FAILURE, "服务器的证书有错"},
    {ERROR_WINHTTP_UNHANDLED_SCRIPT_TYPE, "不支持的代理自动配置脚本类型"},
    {ERROR_WINHTTP_SCRIPT_EXECUTION_ERROR, "运行代理的自动配置脚本出错"},
    {ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR, "找不到该地址的代理"},
    {ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE, "服务器的证书不能用于该用途"},
    {ERROR_WINHTTP_AUTODETECTION_FAILED, "无法自动检测代理"},
    {ERROR_WINHTTP_HEADER_COUNT_EXCEEDED, "服务器应答的头过多"},
    {ERROR_WINHTTP_HEADER_SIZE_OVERFLOW, "服务器应答的头过长"},
    {ERROR_WINHTTP_CHUNKED_ENCODING_HEADER_SIZE_OVERFLOW, "分块应答的块头过长"},
    {ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW, "应答超过可以丢弃的长度"},
    {ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY, "客户端证书没有私钥"},
    {ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY, "无权使用客户端证书的私钥"},
    {ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED_PROXY, "代理服务器要求客户端证书"},
    {ERROR_WINHTTP_SECURE_FAILURE_PROXY, "代理服务器的证书有错"},
    {ERROR_WINHTTP_HTTP_PROTOCOL_MISMATCH, "服务器的 HTTP 协议版本不符"},
};

} // namespace

// Compares the number with one row after another and stops at the first match:
// ERROR_WINHTTP_TIMEOUT (12002) passes the first row and gets the text of the second.
const char* WinHttpErrorText(DWORD error)
{
    const auto found = std::find_if(std::begin(kTexts), std::end(kTexts),
                                    [error](const stErrorText& entry) { return entry.error == error; });
    // The end iterator lies one past the last row and must not be read, so it is tested first. A
    // plain system error such as ERROR_ACCESS_DENIED (5) has no row and gives null, which a caller
    // must check before building a std::string from the result.
    return found != std::end(kTexts) ? found->text : nullptr;
}
