#include "partner/PartnerGameStart.h"

#include <windows.h>

#include "net/util/UserMessage.h"
#include "partner/PartnerLauncher.h"
#include "partner/PartnerRules.h"
#include "ui/core/LinkLaunch.h"
#include "ui/skin/UiResource.h"

bool OpenPartnerGame(const std::string& gameCode, const std::string& downloadUrl, CPartnerLauncher& launcher,
                     IPartnerGameHost& host)
{
    if (!launcher.IsInstalled(gameCode)) {
        SkinMessageBoxId("请先下载并安装本游戏客户端", IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
        // The address comes from the portal's tree file: a path, a share
        // or another scheme would make the shell run or open a local file.
        if (IsWebLink(downloadUrl))
            host.OpenWebAddress(downloadUrl);
        return false;
    }
    if (host.IsAntiAddictionHintDue())
        host.ShowAntiAddictionHint();
    return launcher.Launch(gameCode, host.GetLoginUserName(), host.GetLoginPassword());
}
