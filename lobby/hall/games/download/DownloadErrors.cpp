/*
 * Picks the text for a download error and puts the caller's code where the text has its mark.
 */
#include "download/DownloadErrors.h"

std::string DownloadErrorText(enDownloadError error, const std::string& code)
{
    std::string text;
    switch (error) {
    case DOWNLOAD_SETUP_FAILED:
    case DOWNLOAD_TRANSFER_FAILED:
        text = "在下载文件过程中发现错误:%1";
        break;
    case DOWNLOAD_CONNECT_FAILED:
        text = "连接到服务器过程中发现错误:%1";
        break;
    case DOWNLOAD_NO_STATUS:
        text = "无法从服务器获得合法请求";
        break;
    case DOWNLOAD_HTTP_FAILED:
        text = "无法从服务器获得HTTP请求";
        break;
    case DOWNLOAD_OPEN_FAILED:
        text = "打开下载的文件时发生错误:%1";
        break;
    }
    // Two texts have no mark, and an id without a case leaves the text empty; the code is then
    // dropped.
    const size_t mark = text.find("%1");
    if (mark != std::string::npos)
        text.replace(mark, 2, code);
    return text;
}
