// The agent's download folder, LUMOGAME_UPGRADE\<component>\ in the user's
// temporary folder, made and walked through the file gate like the
// component's folder. The temporary folder itself is trusted as it stands
// (a user may have put it anywhere); below it neither LUMOGAME_UPGRADE nor
// the component's folder may be a link, and from the first look on the
// gate holds both open, so neither can be renamed away and put back as a
// link while the agent works in them. Every cabinet and package is made,
// read and deleted through this gate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gate/FolderGate.h"

class CDownloadFolder
{
public:
    // Makes the folder (below the root) and the folders between, through
    // a gate over the root. False, with the gate's or the system's error,
    // when a part is a link or cannot be made.
    bool Open(const std::wstring& root, const std::wstring& folder);
    bool IsOpen() const { return m_gate.has_value(); }
    const CFolderGate& Gate() const { return *m_gate; }
    // The budget the folder's writes are charged to from now on.
    void ChargeTo(std::shared_ptr<CWriteBudget> budget) { m_gate->ChargeTo(std::move(budget)); }
    // With a backslash.
    const std::wstring& Path() const { return m_path; }
    // For the log of a refused Open: the first part below the root that is
    // a link; empty when none is.
    std::wstring LinkOnTheWay() const;

private:
    std::optional<CFolderGate> m_gate;
    std::wstring m_root, m_path;
};
