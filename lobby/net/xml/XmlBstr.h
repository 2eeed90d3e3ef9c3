// Owners of one BSTR and one VARIANT for the DOM wrappers: made from a
// lobby text or a wide text, or filled by a call through Out().
#pragma once

#include <oleauto.h>

#include <string>

#include "net/util/LobbyText.h"

class CXmlBstr
{
public:
    CXmlBstr() = default;
    explicit CXmlBstr(const wchar_t* text) : m_text(SysAllocString(text)) {}
    explicit CXmlBstr(const std::wstring& text)
        : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    explicit CXmlBstr(const std::string& lobbyText) : CXmlBstr(WideFromLobby(lobbyText)) {}
    CXmlBstr(const CXmlBstr&) = delete;
    CXmlBstr& operator=(const CXmlBstr&) = delete;
    ~CXmlBstr() { SysFreeString(m_text); }

    operator BSTR() const { return m_text; }
    BSTR* Out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    BSTR Detach()
    {
        BSTR text = m_text;
        m_text = nullptr;
        return text;
    }
    std::wstring Wide() const { return std::wstring(m_text ? m_text : L"", SysStringLen(m_text)); }
    std::string Lobby() const { return LobbyFromWide(m_text ? m_text : L"", SysStringLen(m_text)); }

private:
    BSTR m_text = nullptr;
};

class CXmlVariant
{
public:
    CXmlVariant() { VariantInit(&m_value); }
    explicit CXmlVariant(const std::wstring& text) : CXmlVariant()
    {
        m_value.vt = VT_BSTR;
        m_value.bstrVal = CXmlBstr(text).Detach();
    }
    CXmlVariant(const CXmlVariant&) = delete;
    CXmlVariant& operator=(const CXmlVariant&) = delete;
    ~CXmlVariant() { VariantClear(&m_value); }

    operator const VARIANT&() const { return m_value; }
    VARIANT* Out()
    {
        VariantClear(&m_value);
        return &m_value;
    }
    // The text it holds; empty when it holds none (a null value).
    std::wstring Wide() const
    {
        if (m_value.vt != VT_BSTR || !m_value.bstrVal)
            return std::wstring();
        return std::wstring(m_value.bstrVal, SysStringLen(m_value.bstrVal));
    }

private:
    VARIANT m_value;
};
