// The partner-game launcher with a stand-in client and a stand-in
// CheckPwd.dll: the command lines the clients see, and the refusals.
#include <windows.h>

#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "net/codec/Md5.h"
#include "net/util/FileUtil.h"
#include "partner/PartnerGameStart.h"
#include "partner/PartnerLauncher.h"

namespace {

// A partner game installed in "partners\<code>\" beside the test program,
// with a blank in its program name so that the quoting shows.
class PartnerGame
{
public:
    // Installs the game and clears what an earlier test with the same code left behind: a
    // CheckPwd.dll that must be absent now, and a recorded command line that CommandLine() would
    // otherwise take for the new one.
    PartnerGame(const std::string& code, bool withCheckPwd) : code(code)
    {
        folder = GetAppFolder() + "partners\\" + code;
        CreateDirectories(folder + "\\");
        ::CopyFileA((GetAppFolder() + "PartnerGameStandIn.exe").c_str(), Program().c_str(), FALSE);
        const std::string library = folder + "\\CheckPwd.dll";
        if (withCheckPwd)
            ::CopyFileA((GetAppFolder() + "CheckPwd.dll").c_str(), library.c_str(), FALSE);
        else
            ::DeleteFileA(library.c_str());
        ::DeleteFileA(Recorded().c_str());
        // The blanks and quotes around the path make the launcher clean it before it can be used.
        WriteRecordText(code, "EXEPATH", "  \"" + Program() + "\" ");
    }
    // Only the registry record goes. The folder stays, so a test can still look for cmdline.txt
    // after the game object has ended.
    ~PartnerGame() { DeleteRecord(code); }

    std::string Program() const { return folder + "\\" + code + " client.exe"; }
    // The client writes to its working folder, so finding the file here also shows that the
    // launcher started it in the game's own folder.
    std::string Recorded() const { return folder + "\\cmdline.txt"; }
    // The command line the client wrote, once it has run.
    std::string CommandLine() const
    {
        // The client creates the file before it fills it, so its existence is not enough; the
        // short pause that follows gives it time to write. After ten seconds without a file the
        // read goes ahead anyway.
        PumpUntil([&] { return FileExists(Recorded()); }, 10000);
        ::Sleep(100);
        return ReadBytes(Recorded());
    }

    std::string code;
    std::string folder;
};

std::string Digest(const std::string& text)
{
    return Md5Hex(text.data(), text.size());
}

// Answers with a fixed login and records hints and opened addresses in the order they come. The
// password has a capital letter, while the expected digests are of "secret", so a launcher that
// did not lower it would fail.
class FakeHost : public IPartnerGameHost
{
public:
    std::string GetLoginUserName() const override { return "alice"; }
    std::string GetLoginPassword() const override { return "Secret"; }
    bool IsAntiAddictionHintDue() const override { return hintDue; }
    void ShowAntiAddictionHint() override { calls.push_back("hint"); }
    void OpenWebAddress(const std::string& url) override { calls.push_back("open " + url); }

    bool hintDue = false;
    std::vector<std::string> calls;
};

class PartnerLauncher : public ::testing::Test
{
protected:
    // The variable belongs to the whole test process, so a mode set by one test would still be in
    // force in the next.
    void SetUp() override { ::SetEnvironmentVariableA("LUMO_CHECKPWD_MODE", nullptr); }

    CPartnerLauncher launcher;
    RecordingMessages messages;
};

} // namespace

TEST_F(PartnerLauncher, EncryptUserGamesCarryThePartnersTexts)
{
    // The code is written in three ways, tjpk, TJPK and TjPk, and has to find the same game each
    // time.
    PartnerGame game("tjpk", true);
    EXPECT_EQ(launcher.GetExePath("TJPK"), game.Program());
    ASSERT_TRUE(launcher.Launch("TjPk", "alice", "Secret"));
    // The library gets the digest of the lowered password. Its second text stands first on the
    // command line, then the account with @QX, then its first text.
    const std::string input = Digest("secret");
    EXPECT_EQ(game.CommandLine(),
              "\"" + game.Program() + "\" TWO-" + input.substr(0, 8) + ",alice@QX,ONE-" + input);
}

TEST_F(PartnerLauncher, PartnerTextsAreReadInsideTheirBuffers)
{
    PartnerGame game("fwtj", true);
    ::SetEnvironmentVariableA("LUMO_CHECKPWD_MODE", "fill");
    // The library fills 255 and 54 bytes without a terminating zero. The expected 254 and 53
    // characters show that the last byte of each buffer is kept for the zero.
    ASSERT_TRUE(launcher.Launch("fwtj", "alice", "Secret"));
    EXPECT_EQ(game.CommandLine(),
              "\"" + game.Program() + "\" " + std::string(53, 'y') + ",alice@QX," + std::string(254, 'x'));
}

TEST_F(PartnerLauncher, DoubleDigestGameNeedsNoPartnerLibrary)
{
    // The password here is the digest of the digest's hex text, made without CheckPwd.dll, which
    // is therefore left out.
    PartnerGame game("mojie", false);
    ASSERT_TRUE(launcher.Launch("MOJIE", "alice", "Secret"));
    EXPECT_EQ(game.CommandLine(), "\"" + game.Program() + "\" alice@QX," + Digest(Digest("secret")));
}

TEST_F(PartnerLauncher, NothingStartsWithoutTheCredential)
{
    {
        PartnerGame game("tjpk", false);
        // A missing library gives -1, which differs from the 0 of a library that refuses.
        EXPECT_EQ(launcher.CallEncryptUser(game.folder, "x", nullptr, nullptr), -1);
        EXPECT_FALSE(launcher.Launch("tjpk", "alice", "Secret"));
    }
    {
        PartnerGame game("tjpk", true);
        ::SetEnvironmentVariableA("LUMO_CHECKPWD_MODE", "refuse");
        EXPECT_FALSE(launcher.Launch("tjpk", "alice", "Secret"));
        EXPECT_FALSE(launcher.Launch("tjpk", "alice", std::string(300, 'p')));  // too long to digest
    }
    {
        // The game is installed and has a library, but no credential kind is known for its code,
        // so it must not start.
        PartnerGame game("otherpk", true);
        EXPECT_TRUE(launcher.IsInstalled("otherpk"));
        EXPECT_FALSE(launcher.Launch("otherpk", "alice", "Secret"));
    }
    EXPECT_EQ(launcher.GetExePath("..\\vidudezo"), "");
    ::Sleep(300);
    // The wait before this gives a wrongly started client time to leave its file, so that its
    // absence means something.
    EXPECT_FALSE(FileExists(GetAppFolder() + "partners\\tjpk\\cmdline.txt"));
    EXPECT_FALSE(FileExists(GetAppFolder() + "partners\\otherpk\\cmdline.txt"));
}

TEST_F(PartnerLauncher, MissingGameOffersOnlyAWebDownload)
{
    // Makes the game count as not installed, whatever earlier runs left in the registry.
    DeleteRecord("tjpk");
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://127.0.0.1/download/tjpk.exe", true},
        {"file:///C:/windows/notepad.exe", false},
        {"C:\\windows\\notepad.exe", false},
        {"", false},
    };
    for (const auto& c : cases) {
        FakeHost host;
        // The recorder is shared by all cases, unlike the host, so each case must start with an
        // empty list.
        messages.shown.clear();
        EXPECT_FALSE(OpenPartnerGame("tjpk", c.url, launcher, host));
        EXPECT_EQ(messages.shown, std::vector<std::string>{"请先下载并安装本游戏客户端"});
        EXPECT_EQ(host.calls, c.opened ? std::vector<std::string>{"open " + std::string(c.url)}
                                       : std::vector<std::string>{})
            << c.url;
    }
}

TEST_F(PartnerLauncher, AntiAddictionHintComesFirstWhenDue)
{
    PartnerGame game("mojie", false);
    FakeHost host;
    host.hintDue = true;
    ASSERT_TRUE(OpenPartnerGame("mojie", "http://x/", launcher, host));
    // The hint is the only call: an installed game is started and its download address is not
    // opened.
    EXPECT_EQ(host.calls, std::vector<std::string>{"hint"});
    EXPECT_EQ(game.CommandLine(), "\"" + game.Program() + "\" alice@QX," + Digest(Digest("secret")));
    EXPECT_TRUE(messages.shown.empty());
}
