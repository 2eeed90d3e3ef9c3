// The web pages' part of the lobby's start: every browser control is
// hosted by the lobby's own site (hall/web), and pages on the portal's
// hosts find the script object as window.external.
#include "hall/pages/PortalHostFile.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/web/HostControlSite.h"
#include "hall/window/ViduDezoDlg.h"

void CViduDezoApp::SetUpWebPages()
{
    m_pScriptObject = std::make_unique<CHostScriptObject>(ReadWebExternalAnswer());
    ::InstallWebExternal(m_pScriptObject.get(), [](const std::string& page) {
        // The hosts as the main window knows them now: the remote
        // configuration's bases arrive after the start.
        const auto* main = dynamic_cast<const CViduDezoDlg*>(CApplication::GetMainWindow());
        return main && main->IsPortalPage(page);
    });
}
