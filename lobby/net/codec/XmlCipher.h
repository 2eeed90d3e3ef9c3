// The saved-login cipher on XML nodes: the enciphered text of a node lives
// in a CDATA section, as EncryptToBase64 packs it (two base64 characters to
// one UTF-16 character), so a file that holds it needs an encoding that has
// every such character (the store's file is UTF-8).
#pragma once

#include <cstdint>
#include <string>

#include "net/xml/XmlDom.h"

// Stores the enciphered text as the node's CDATA: the node's own value when
// it is a CDATA section, else that of its first CDATA child, else a new
// CDATA child. False when the text cannot be enciphered or the DOM fails.
bool SetNodeEncryptedText(CXmlNode node, const std::string& text, const uint8_t* key);

// Deciphers the node's CDATA (the node itself or its first CDATA child).
// False when there is none or it does not decipher with the key.
bool GetNodeDecryptedText(const CXmlNode& node, std::string& text, const uint8_t* key);

// A new CDATA section with the enciphered text (empty for an empty text),
// appended to the parent; empty when the DOM fails.
CXmlNode CreateEncryptedCData(CXmlDocument& document, CXmlNode parent, const std::string& text,
                              const uint8_t* key);
