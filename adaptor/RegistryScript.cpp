#include "RegistryScript.h"

#include <cctype>

namespace {

struct stToken
{
    enum Kind { End, Word, Text, OpenBrace, CloseBrace, Equals } kind = End;
    std::string text;
};

class CScriptParser
{
public:
    CScriptParser(std::string_view text, const std::map<std::string, std::string>& variables)
        : m_text(text), m_variables(variables)
    {
    }

    std::optional<stRegistryScript> Parse(std::string* error)
    {
        stRegistryScript script;
        Next();
        while (m_ok && m_token.kind != stToken::End) {
            stScriptKey root;
            if (m_token.kind != stToken::Word)
                Fail("a root key name");
            root.name = m_token.text;
            Next();
            Expect(stToken::OpenBrace, "'{' after a root key");
            ParseBody(root);
            script.roots.push_back(std::move(root));
        }
        if (!m_ok) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return script;
    }

private:
    // Items up to and including the closing brace.
    void ParseBody(stScriptKey& key)
    {
        while (m_ok && m_token.kind != stToken::CloseBrace) {
            if (m_token.kind == stToken::End) {
                Fail("'}'");
                return;
            }
            if (m_token.kind == stToken::Word && m_token.text == "val")
                ParseValue(key);
            else
                ParseKey(key);
        }
        Next();
    }

    void ParseValue(stScriptKey& key)
    {
        Next();
        std::string name = TakeName("a value name after 'val'");
        Expect(stToken::Equals, "'=' after a value name");
        std::string value = TakeStringValue();
        if (m_ok)
            key.values.emplace_back(std::move(name), std::move(value));
    }

    void ParseKey(stScriptKey& parent)
    {
        stScriptKey key;
        if (m_token.kind == stToken::Word && m_token.text == "NoRemove") {
            key.removal = enKeyRemoval::NoRemove;
            Next();
        } else if (m_token.kind == stToken::Word && m_token.text == "ForceRemove") {
            key.removal = enKeyRemoval::ForceRemove;
            Next();
        }
        key.name = TakeName("a key name");
        if (m_ok && m_token.kind == stToken::Equals) {
            Next();
            key.defaultValue = TakeStringValue();
        }
        if (m_ok && m_token.kind == stToken::OpenBrace) {
            Next();
            ParseBody(key);
        }
        if (m_ok)
            parent.subkeys.push_back(std::move(key));
    }

    std::string TakeName(const char* what)
    {
        if (m_token.kind != stToken::Word && m_token.kind != stToken::Text) {
            Fail(what);
            return {};
        }
        std::string name = m_token.text;
        if (name.empty() || name.find('\\') != std::string::npos)
            Fail(what);
        Next();
        return name;
    }

    std::string TakeStringValue()
    {
        if (m_token.kind != stToken::Word || m_token.text != "s") {
            Fail("the value type 's'");
            return {};
        }
        Next();
        if (m_token.kind != stToken::Text) {
            Fail("a quoted text");
            return {};
        }
        std::string value = m_token.text;
        Next();
        return value;
    }

    void Expect(stToken::Kind kind, const char* what)
    {
        if (m_token.kind != kind)
            Fail(what);
        else
            Next();
    }

    void Fail(const std::string& expected)
    {
        if (!m_ok)
            return;
        m_ok = false;
        m_error = "expected " + expected + " at offset " + std::to_string(m_tokenStart);
        m_token.kind = stToken::End;
    }

    void Next()
    {
        if (!m_ok)
            return;
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        m_tokenStart = m_pos;
        m_token.text.clear();
        if (m_pos == m_text.size()) {
            m_token.kind = stToken::End;
            return;
        }
        const char c = m_text[m_pos];
        if (c == '{' || c == '}' || c == '=') {
            m_token.kind = c == '{' ? stToken::OpenBrace : c == '}' ? stToken::CloseBrace : stToken::Equals;
            ++m_pos;
            return;
        }
        if (c == '\'') {
            m_token.kind = stToken::Text;
            ReadQuoted();
            return;
        }
        m_token.kind = stToken::Word;
        std::string raw;
        while (m_pos < m_text.size()) {
            const char w = m_text[m_pos];
            if (std::isspace(static_cast<unsigned char>(w)) || w == '{' || w == '}' || w == '=' || w == '\'')
                break;
            raw += w;
            ++m_pos;
        }
        m_token.text = Substitute(raw);
    }

    void ReadQuoted()
    {
        std::string raw;
        ++m_pos;
        for (;;) {
            if (m_pos == m_text.size()) {
                Fail("a closing quote");
                return;
            }
            const char c = m_text[m_pos++];
            if (c != '\'') {
                raw += c;
            } else if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                raw += '\'';
                ++m_pos;
            } else {
                break;
            }
        }
        m_token.text = Substitute(raw);
    }

    std::string Substitute(const std::string& raw)
    {
        std::string result;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                result += raw[i];
                continue;
            }
            const size_t close = raw.find('%', i + 1);
            if (close == std::string::npos) {
                Fail("a closing '%'");
                return {};
            }
            const std::string name = raw.substr(i + 1, close - i - 1);
            if (name.empty()) {
                result += '%';
            } else {
                const auto found = m_variables.find(name);
                if (found == m_variables.end()) {
                    Fail("a known variable instead of %" + name + "%");
                    return {};
                }
                result += found->second;
            }
            i = close;
        }
        return result;
    }

    std::string_view m_text;
    const std::map<std::string, std::string>& m_variables;
    size_t m_pos = 0;
    size_t m_tokenStart = 0;
    stToken m_token;
    bool m_ok = true;
    std::string m_error;
};

} // namespace

std::optional<stRegistryScript> ParseRegistryScript(std::string_view text,
                                                    const std::map<std::string, std::string>& variables,
                                                    std::string* error)
{
    return CScriptParser(text, variables).Parse(error);
}
