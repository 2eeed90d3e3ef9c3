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

// The host of an "http://host/path" address: the text between "http://" and
// the next "/". False when the address does not start with "http://", has
// no "/" after the host, or names no host.
bool HostOfHttpUrl(const std::string& url, std::string& host);

// The server an "http://host[:port]/path" address names: its host and the
// port written after it, or defaultPort when it writes none. False as for
// HostOfHttpUrl, or when the written port is no number from 1 to 65535.
bool ServerOfHttpUrl(const std::string& url, unsigned short defaultPort, std::string& host,
                     unsigned short& port);
