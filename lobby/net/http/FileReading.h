// What a downloaded file must read as before it may replace the lobby's
// copy. Every download that keeps a file names its reading; a file that
// does not read so (a web server's error or maintenance page, a cut or
// foreign file) fails as a failed download does, and the copy stays. The
// XML readings parse the bytes as the lobby's readers do: GB2312 text in
// the bounded TinyXML document. No windows.h: built natively too.
#pragma once

#include <functional>
#include <string>

class CBoundedXmlDocument;

// True when the bytes read as the file they should be.
using FileReading = std::function<bool(const std::string& bytes)>;

// Parses the bytes into the document; false when they are no well-formed
// XML with a root element.
bool ParseXmlBytes(const std::string& bytes, CBoundedXmlDocument& document);

// XML whose root element has the name (capitals as written).
FileReading XmlRootNamed(const std::string& name);

// XML whose root element holds a child element of the name: a file whose
// root the readers leave unnamed and whose readers look for that section.
FileReading XmlRootHolding(const std::string& child);

// XML that is a data file: not a web page (a root named "html", whatever
// its capitals), for a file whose root no reader names.
bool ReadsAsXmlData(const std::string& bytes);

// A BMP file whose parts lie within it, in any form a loader takes.
bool ReadsAsBitmap(const std::string& bytes);

// Any file with something in it: one whose content the lobby never reads.
bool ReadsAsAnyFile(const std::string& bytes);
