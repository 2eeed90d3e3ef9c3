// Reading the answer to the lobby's hand-made HTTP/1.0 request for an XML
// file: where the XML starts and whether it arrived whole. No Win32 here, so
// it is also built natively.
#pragma once

#include <cstddef>
#include <string>

struct HttpXmlAnswer
{
    std::size_t xmlOffset = 0;      // position of "<?xml" in the answer
    std::size_t contentLength = 0;  // the Content-Length header's value
    // The XML text (from "<?xml" to the end of the answer) is as long as the
    // header says, give or take 3 bytes: room for a UTF-8 byte-order mark.
    bool lengthMatches = false;
};

// False when the answer holds no "<?xml", or its head has no Content-Length
// header or one of 0: then it is no XML file.
bool ReadHttpXmlAnswer(const std::string& answer, HttpXmlAnswer& result);
