// Shared by the account dialogs' tests: the room dialogs' test support
// (COM, skins, recorded message boxes) and the test portal's account pages,
// whose replies the test scripts as files under account-pages beside the
// program and whose records it reads back (fields decoded, secrets masked).
#pragma once

#include "DialogTestSupport.h"

#include <commctrl.h>

#include <cstdlib>
#include <sstream>

#include "hall/web/AccountWebInterface.h"
#include "net/http/HttpFetch.h"
#include "net/util/PictureUtil.h"
#include "net/wire/CurrentUser.h"

// Records the captions of the boxes with text captions too.
class CaptionedMessages : public RecordedMessages
{
public:
    std::vector<std::string> captions;
    INT_PTR ShowMessage(const std::string& text, const char* caption, HWND owner, int type, int seconds) override
    {
        captions.push_back(caption ? caption : "");
        return RecordedMessages::ShowMessage(text, caption, owner, type, seconds);
    }
};

class AccountDialogTest : public RoomDialogTest
{
protected:
    void SetUp() override
    {
        RoomDialogTest::SetUp();
        // The lobby's own skins, as the installed lobby has them.
        ASSERT_TRUE(lobbyScene.LoadSkinXml(GetAppFolder() + "skin\\SceneSkin.xml"));
        SetUserMessages(&messages);
        const char* port = std::getenv("LUMO_WEB_PORT");
        ASSERT_TRUE(port) << "run under tests/portal/with_web_base.py";
        m_strBase = std::string("127.0.0.1:") + port;
        SetAccountServiceBase(m_strBase);
        g_CurrentUser = stCurrentUser();
        g_CurrentUser.strAccount = "alice";
        g_CurrentUser.strTicket = "x|y|a~z~";
        m_nRequestsBefore = AllAccountRequests().size();
    }
    void TearDown() override
    {
        SetAccountServiceBase("");
        g_CurrentUser = stCurrentUser();
        RoomDialogTest::TearDown();
    }

    // Gives a skinned dialog the lobby's skins as the main window would.
    template <class Dialog>
    void Skin(Dialog& dialog)
    {
        dialog.m_pControlSkin = &lobbyScene;
        dialog.m_pFrameSkin = &dialogSkin;
    }

    // The figures' 32 x 32 faces of the lobby's folder, as the game tree
    // panel loads them; the caller destroys the list.
    static HIMAGELIST LoadFaces()
    {
        HIMAGELIST faces = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 5, 1);
        for (int figure = 0; figure < 5; ++figure) {
            CBitmap face;
            if (LoadPictureFile(GetAppFolder() + "outshow\\" + std::to_string(figure) + "\\32.gif", face))
                ImageList_AddMasked(faces, face, RGB(255, 0, 255));
        }
        return faces;
    }

    // The page's reply to the next requests; null: the page is missing.
    static void ScriptReply(const std::string& page, const char* reply)
    {
        const std::string path = GetAppFolder() + "account-pages\\interface\\" + page + ".jsp";
        if (!reply)
            ::DeleteFileA(path.c_str());
        else
            WriteBytes(path, reply);
    }

    // The account requests the portal recorded since the test began.
    std::vector<std::string> AccountRequests() const
    {
        std::vector<std::string> all = AllAccountRequests();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(m_nRequestsBefore), all.end());
    }

    std::string m_strBase;
    CSkinConfig lobbyScene{TRUE};
    CaptionedMessages messages;  // hides the base's recorder

private:
    std::vector<std::string> AllAccountRequests() const
    {
        std::vector<char> buffer(1 << 18);
        std::vector<std::string> found;
        if (HttpRequestToBuffer("http://" + m_strBase + "/_requests", buffer.data(), buffer.size()) != 1)
            return found;
        std::istringstream records(buffer.data());
        for (std::string line; std::getline(records, line);)
            if (line.rfind("PUT /interface/", 0) == 0 || line.rfind("GET /interface/", 0) == 0)
                found.push_back(line.substr(0, line.find('\r')));
        return found;
    }

    size_t m_nRequestsBefore = 0;
};
