// The embedded web page as tests see it: each navigation recorded where it
// is handed to the browser control (Wine has no web engine to show it),
// then handed on.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "hall/web/DlgWebBrowser.h"

// One call of Navigate2 as the control received it.
struct stNavigation
{
    std::string url;
    bool hasExtras = false;  // flags, target frame, post data and headers passed
    VARTYPE flagsType = VT_NULL, targetType = VT_NULL, postType = VT_NULL;
    std::string body;
    std::string headers;
    HRESULT controlResult = E_FAIL;
};

inline std::string Narrow(const BSTR text)
{
    std::string bytes;
    for (UINT i = 0; text && i < ::SysStringLen(text); ++i)
        bytes += static_cast<char>(text[i]);  // the tests' addresses and headers are ASCII
    return bytes;
}

class RecordingWebBrowser : public CDlgWebBrowser
{
public:
    using CDlgWebBrowser::CDlgWebBrowser;
    using CDlgWebBrowser::GetBrowserControl;
    std::vector<stNavigation> navigations;

protected:
    HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* post, VARIANT* headers) override
    {
        stNavigation seen;
        seen.url = Narrow(url->bstrVal);
        seen.hasExtras = flags && target && post && headers;
        if (seen.hasExtras) {
            seen.flagsType = flags->vt;
            seen.targetType = target->vt;
            seen.postType = post->vt;
            seen.headers = Narrow(headers->bstrVal);
            if (post->vt == (VT_ARRAY | VT_UI1)) {
                void* data = nullptr;
                EXPECT_EQ(1u, ::SafeArrayGetDim(post->parray));
                if (SUCCEEDED(::SafeArrayAccessData(post->parray, &data))) {
                    seen.body.assign(static_cast<const char*>(data), post->parray->rgsabound[0].cElements);
                    ::SafeArrayUnaccessData(post->parray);
                }
            }
        }
        seen.controlResult = CDlgWebBrowser::Navigate2(url, flags, target, post, headers);
        navigations.push_back(seen);
        return seen.controlResult;
    }
};
