// The toolkit's side of the lower layers' user messages: message boxes are
// the skinned CDlgMsgBox, and the waiting tip and login steps go to the
// lobby's main window while there is one.
#pragma once

// Makes the skinned messages the ones SkinMessageBox and the main-window
// forwarders reach. Each program that shows lobby windows calls it once at
// start, before any window opens; calling it again changes nothing.
void InstallSkinnedUserMessages();
