// One scan over the text with a level counter instead of recursion. The
// scan must find every element start and end exactly where the parser that
// reads the text afterwards does: a level the scan misses is stack the
// parser spends unchecked. So it copies TinyXML's own ways of ending a
// tag, a quoted value, a comment, an unknown "<!...>" and a character
// (a UTF-8 lead byte or a numeric reference can swallow markup); for the
// system's DOM it follows XML, where a processing instruction ends at "?>",
// and stops at the first "<!" that opens no comment or CDATA section: a
// document type, which the DOM only takes before the root, where the scan
// reads exactly what the DOM reads (space, instructions, comments). Where
// the parser would stop at an error the scan goes on: counting more levels
// than the parser reaches is harmless.
#include "net/xml/XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

namespace {

// The bytes TinyXML takes as one character after a UTF-8 lead byte.
std::size_t Utf8SequenceLength(unsigned lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

bool IsDecimalDigit(unsigned c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

template <typename Char>
class CNestingScan
{
public:
    // tinyXml: the rules of TinyXML, else those of a conforming parser.
    CNestingScan(const Char* text, std::size_t length, bool tinyXml, XmlTextSteps steps)
        : m_text(text), m_length(length), m_tinyXml(tinyXml), m_utf8(steps == XmlTextSteps::kUtf8)
    {
    }

    bool Within(std::size_t maxDepth)
    {
        std::size_t depth = 0;
        SkipSpace();
        while (!AtEnd()) {
            if (At() != '<')
                SkipTextUntil("<", true);
            else if (depth > 0 && StartsWith("</")) {
                --depth;
                SkipPast(">");
            } else if (StartsWith("<?"))
                SkipProcessingInstruction();
            else if (StartsWith("<!--")) {
                Advance(4);
                SkipPast("-->");
            } else if (StartsWith("<![CDATA[")) {
                Advance(9);
                SkipPast("]]>");
            } else if (StartsWith("<!")) {
                if (!m_tinyXml)
                    return false;  // a document type: never for the DOM
                SkipPast(">");     // TinyXML's unknown node, a document type among them
            } else if (IsNameStart(At(1))) {
                if (SkipStartTag() && ++depth > maxDepth)
                    return false;
            } else {
                SkipPast(">");  // TinyXML's unknown node; a conforming parser fails here
            }
            SkipSpace();
        }
        return !m_overrun;
    }

private:
    // The unit at an offset from the scan, or 0 at and past the end (the
    // parsers see the terminator there).
    unsigned At(std::size_t offset = 0) const
    {
        std::size_t at = m_pos + offset;
        if (at >= m_length)
            return 0;
        return static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(m_text[at]));
    }
    bool AtEnd() const { return m_pos >= m_length; }

    void Advance(std::size_t units)
    {
        if (units > m_length - m_pos) {
            m_overrun = true;
            units = m_length - m_pos;
        }
        m_pos += units;
    }

    bool IsSpace(unsigned c) const
    {
        if (m_tinyXml)  // TinyXML asks the C library, as here
            return c < 256 && (std::isspace(static_cast<int>(c)) || c == '\n' || c == '\r');
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    // TinyXML takes every unit from 127 up as a letter.
    static bool IsNameStart(unsigned c) { return c >= 127 || std::isalpha(static_cast<int>(c)) || c == '_'; }
    static bool IsNameUnit(unsigned c)
    {
        return c >= 127 || std::isalnum(static_cast<int>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    bool StartsWith(const char* tag, bool ignoreCase = false) const
    {
        for (std::size_t i = 0; tag[i]; ++i) {
            unsigned c = At(i);
            unsigned t = static_cast<unsigned char>(tag[i]);
            if (ignoreCase && c < 128)
                c = static_cast<unsigned>(std::tolower(static_cast<int>(c)));
            if (c != t)
                return false;
        }
        return true;
    }

    // White space, and in UTF-8 the byte-order marks TinyXML skips with it.
    void SkipSpace()
    {
        while (!AtEnd()) {
            if (m_utf8 && At() == 0xEF &&
                ((At(1) == 0xBB && At(2) == 0xBF) || (At(1) == 0xBF && (At(2) == 0xBE || At(2) == 0xBF))))
                Advance(3);
            else if (IsSpace(At()))
                Advance(1);
            else
                break;
        }
    }

    // One character of text or of a quoted value, as TinyXML reads it.
    void StepCharacter()
    {
        if (m_tinyXml && At() == '&')
            Advance(ReferenceLength());
        else if (m_utf8)
            Advance(Utf8SequenceLength(At()));
        else
            Advance(1);
    }

    // TinyXML ends "&#x...;" and "&#...;" at the next ';' anywhere ahead
    // and checks digits backwards only as far as the nearest 'x' or '#', so
    // the reference can span markup. 1 for anything it does not take so.
    std::size_t ReferenceLength()
    {
        if (At(1) != '#' || At(2) == 0 || (At(2) == 'x' && At(3) == 0))
            return 1;
        const bool hex = At(2) == 'x';
        const std::size_t semicolon = NextSemicolon(m_pos + (hex ? 3 : 2));
        if (semicolon == m_length)
            return 1;
        const std::size_t marker = hex ? m_lastNonHex : m_lastNonDecimal;
        if (At(marker - m_pos) != (hex ? 'x' : '#'))
            return 1;
        return semicolon - m_pos + 1;
    }

    // The next ';' from a position, with the last unit before it that is
    // not a (hex) digit; kept, so many references before one ';' cost once.
    std::size_t NextSemicolon(std::size_t from)
    {
        if (m_semicolonSearched && m_semicolon >= from && m_semicolonFrom <= from)
            return m_semicolon;
        std::size_t at = from;
        while (at < m_length && m_text[at] != Char(';') && m_text[at] != Char(0))
            ++at;
        if (at < m_length && m_text[at] == Char(0))
            at = m_length;
        m_semicolonSearched = true;
        m_semicolonFrom = from;
        m_semicolon = at;
        if (at < m_length) {
            std::size_t back = at;
            while (back > 0 && IsDecimalDigit(static_cast<unsigned>(m_text[back - 1])))
                --back;
            m_lastNonDecimal = back > 0 ? back - 1 : 0;
            back = at;
            while (back > 0 && IsHexDigit(static_cast<unsigned>(m_text[back - 1])))
                --back;
            m_lastNonHex = back > 0 ? back - 1 : 0;
        }
        return at;
    }

    // Text up to a '<', or a quoted value up to its quote, read character
    // by character: a character may step over the end mark.
    void SkipTextUntil(const char* end, bool condensing)
    {
        while (!AtEnd() && !StartsWith(end)) {
            if (condensing && IsSpace(At()))
                Advance(1);
            else
                StepCharacter();
        }
    }

    // Unit by unit past an end mark (comments, CDATA, tags TinyXML does not read).
    void SkipPast(const char* end)
    {
        while (!AtEnd() && !StartsWith(end))
            Advance(1);
        Advance(std::min(std::strlen(end), m_length - m_pos));
    }

    // name = "value", name = 'value' or TinyXML's unquoted name = value.
    // False where the parser fails.
    bool SkipAttribute()
    {
        if (!IsNameStart(At()))
            return false;
        while (IsNameUnit(At()))
            Advance(1);
        SkipSpace();
        if (At() != '=')
            return false;
        Advance(1);
        SkipSpace();
        if (At() == '"' || At() == '\'') {
            const char quote[2] = {static_cast<char>(At()), 0};
            Advance(1);
            SkipTextUntil(quote, false);
            Advance(AtEnd() ? 0 : 1);
            return !AtEnd();
        }
        while (!AtEnd() && !IsSpace(At()) && At() != '/' && At() != '>') {
            if (At() == '"' || At() == '\'')
                return false;
            Advance(1);
        }
        return !AtEnd();
    }

    // From "<name" to its '>'; true when the element has content (not "/>").
    bool SkipStartTag()
    {
        Advance(1);
        while (IsNameUnit(At()))
            Advance(1);
        for (;;) {
            SkipSpace();
            if (AtEnd())
                return false;
            if (At() == '/') {
                Advance(1);
                if (At() == '>')
                    Advance(1);
                return false;
            }
            if (At() == '>') {
                Advance(1);
                return true;
            }
            if (!SkipAttribute())
                return false;
        }
    }

    // TinyXML reads "<?xml" as a declaration of name="value" pairs and any
    // other "<?" up to the first '>'; XML ends every one at "?>".
    void SkipProcessingInstruction()
    {
        if (!m_tinyXml) {
            Advance(2);
            SkipPast("?>");
        } else if (StartsWith("<?xml", true)) {
            SkipDeclaration();
        } else {
            SkipPast(">");
        }
    }

    void SkipDeclaration()
    {
        Advance(5);
        while (!AtEnd()) {
            if (At() == '>') {
                Advance(1);
                return;
            }
            SkipSpace();
            if (AtEnd())
                return;
            if (StartsWith("version", true) || StartsWith("encoding", true) || StartsWith("standalone", true)) {
                if (!SkipAttribute())
                    return;
            } else {
                while (!AtEnd() && At() != '>' && !IsSpace(At()))
                    Advance(1);
            }
        }
    }

    const Char* m_text;
    std::size_t m_length;
    bool m_tinyXml;
    bool m_utf8;
    std::size_t m_pos = 0;
    bool m_overrun = false;
    bool m_semicolonSearched = false;
    std::size_t m_semicolonFrom = 0;
    std::size_t m_semicolon = 0;
    std::size_t m_lastNonDecimal = 0;
    std::size_t m_lastNonHex = 0;
};

}  // namespace

bool TinyXmlNestingWithin(const char* text, XmlTextSteps steps, std::size_t maxDepth)
{
    if (!text)
        return true;
    return CNestingScan<char>(text, std::strlen(text), true, steps).Within(maxDepth);
}

bool XmlFitForDom(const std::wstring& text, std::size_t maxDepth)
{
    std::size_t length = text.find(L'\0');
    if (length == std::wstring::npos)
        length = text.size();
    return CNestingScan<wchar_t>(text.data(), length, false, XmlTextSteps::kBytes).Within(maxDepth);
}
