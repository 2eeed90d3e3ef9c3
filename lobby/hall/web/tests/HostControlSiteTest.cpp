// The browser's site as the page sees it: its UI handler, and which
// window.external a page gets.
#include "ComTestSupport.h"

#include <wrl/client.h>

#include <algorithm>

#include "hall/web/HostControlSite.h"
#include "hall/web/HostScriptObject.h"
#include "hall/web/WebAddress.h"

using Microsoft::WRL::ComPtr;

namespace {

// A site whose page is at an address the test sets.
class AddressedSite : public CHostControlSite
{
public:
    std::string address;

protected:
    std::string GetPageAddress() const override { return address; }
};

ComPtr<IDocHostUIHandler> HandlerOf(IUnknown* site)
{
    ComPtr<IDocHostUIHandler> handler;
    EXPECT_EQ(S_OK, site->QueryInterface(IID_PPV_ARGS(&handler)));
    return handler;
}

// Whether the external the page gets knows the answer's name.
bool ExternalKnowsTheName(IDocHostUIHandler& handler)
{
    ComPtr<IDispatch> external;
    EXPECT_EQ(S_OK, handler.GetExternal(&external));
    if (!external)
        return false;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"rynrwf")};
    DISPID id = 0;
    return external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id) == S_OK && id == 12345;
}

}  // namespace

class HostControlSite : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        site = new AddressedSite();
    }
    void TearDown() override
    {
        InstallWebExternal(nullptr, nullptr);
        EXPECT_EQ(0u, site->Release()) << "every reference handed out came back";
        ComTest::TearDown();
    }

    AddressedSite* site = nullptr;
};

TEST_F(HostControlSite, HandlerAnswersAsAPartOfTheWindow)
{
    ComPtr<IDocHostUIHandler> handler = HandlerOf(static_cast<IOleClientSite*>(site));
    ASSERT_TRUE(handler);

    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof info;
    info.dwFlags = 0xFFFF;
    info.dwDoubleClick = 0xFF;
    EXPECT_EQ(S_OK, handler->GetHostInfo(&info));
    EXPECT_EQ(4u, info.dwFlags);  // no 3-D border, nothing else
    EXPECT_EQ(0u, info.dwDoubleClick);

    POINT point = {};
    MSG msg = {};
    RECT rect = {};
    ComPtr<IDropTarget> drop;
    LPOLESTR path = nullptr;
    const struct {
        const char* method;
        HRESULT got;
        HRESULT expected;
    } cases[] = {
        {"ShowContextMenu", handler->ShowContextMenu(0, &point, nullptr, nullptr), S_FALSE},
        {"ShowUI", handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK},
        {"HideUI", handler->HideUI(), S_OK},
        {"UpdateUI", handler->UpdateUI(), S_OK},
        {"EnableModeless", handler->EnableModeless(TRUE), E_NOTIMPL},
        {"OnDocWindowActivate", handler->OnDocWindowActivate(TRUE), E_NOTIMPL},
        {"OnFrameWindowActivate", handler->OnFrameWindowActivate(TRUE), E_NOTIMPL},
        {"ResizeBorder", handler->ResizeBorder(&rect, nullptr, TRUE), E_NOTIMPL},
        {"TranslateAccelerator", handler->TranslateAccelerator(&msg, nullptr, 0), S_FALSE},
        {"GetOptionKeyPath", handler->GetOptionKeyPath(&path, 0), E_NOTIMPL},
        {"GetDropTarget", handler->GetDropTarget(nullptr, &drop), E_NOTIMPL},
        {"TranslateUrl", handler->TranslateUrl(0, nullptr, nullptr), E_NOTIMPL},
        {"FilterDataObject", handler->FilterDataObject(nullptr, nullptr), E_NOTIMPL},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.expected, each.got) << each.method;

    // The site's frame keeps its own EnableModeless.
    ComPtr<IOleInPlaceFrame> frame;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_PPV_ARGS(&frame)));
    EXPECT_EQ(S_OK, frame->EnableModeless(TRUE));

    // The handler is the site: its QueryInterface leads back.
    ComPtr<IOleClientSite> back;
    EXPECT_EQ(S_OK, handler.As(&back));
    EXPECT_EQ(static_cast<IOleClientSite*>(site), back.Get());
}

TEST_F(HostControlSite, OnlyPortalPagesReachTheScriptObject)
{
    CHostScriptObject script;
    const std::vector<std::string> portal = {"http://www.lumo.example/", "127.0.0.1:8080"};
    InstallWebExternal(&script, [&](const std::string& page) {
        const std::optional<stHttpOrigin> origin = ReadOrigin(page);
        return origin && std::any_of(portal.begin(), portal.end(),
                                     [&](const std::string& entry) { return EntryOrigin(entry) == origin; });
    });
    ComPtr<IDocHostUIHandler> handler = HandlerOf(static_cast<IOleClientSite*>(site));

    const struct {
        const char* page;
        bool knows;
    } cases[] = {
        {"http://www.lumo.example/hall/index.htm", true},
        {"http://127.0.0.1:8080/news.htm", true},
        {"http://127.0.0.1/news.htm", false},
        {"https://www.lumo.example/hall/index.htm", false},
        {"http://www.lumo.example.evil.example/", false},
        {"http://evil.example/", false},
        {"", false},
    };
    for (const auto& each : cases) {
        site->address = each.page;
        EXPECT_EQ(each.knows, ExternalKnowsTheName(*handler.Get())) << each.page;
    }

    // The script object counted the references it handed out, and got them back.
    site->address = "http://www.lumo.example/";
    ComPtr<IDispatch> external;
    ASSERT_EQ(S_OK, handler->GetExternal(&external));
    EXPECT_EQ(static_cast<IDispatch*>(&script), external.Get());
    EXPECT_EQ(1u, script.GetRefCount());
}

TEST_F(HostControlSite, BeforeStartUpInstallsItNoPageReachesIt)
{
    site->address = "http://www.lumo.example/";
    EXPECT_FALSE(ExternalKnowsTheName(*HandlerOf(static_cast<IOleClientSite*>(site)).Get()));
}
