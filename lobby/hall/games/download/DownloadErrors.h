// The game download's error texts, by the string ids the lobby's string
// table gives them. They live here rather than in a string table of this
// library: the ids share their string-table blocks with the toolkit's
// product title and name, and one program can hold each block only once.
#pragma once

#include <string>

enum enDownloadError
{
    DOWNLOAD_SETUP_FAILED = 111,     // Internet handle or status callback
    DOWNLOAD_CONNECT_FAILED = 112,   // connect, open or send the request
    DOWNLOAD_NO_STATUS = 113,        // no status code in the answer
    DOWNLOAD_HTTP_FAILED = 114,      // a status other than 200, 401 and 407
    DOWNLOAD_TRANSFER_FAILED = 115,  // reading, writing or checking the installer
    DOWNLOAD_OPEN_FAILED = 131,      // the local file cannot be opened
};

// The text of the error with "%1" replaced by the code.
std::string DownloadErrorText(enDownloadError error, const std::string& code);
