// The prop catalogues a table room hands to its game client: the props, the
// packages the shop sells and the props a user owns. Each combines the
// lobby's own file with the game's, read with TinyXML (values in attributes,
// texts as the file's GB2312 bytes). No Win32 here, so it is also built
// natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPackage;

// The fields every prop record starts with.
struct stPropHead
{
    std::string Code;
    std::string Name;
    int32_t CanPresent = 1;   // 0 or 1
    int32_t StackCount = -1;  // 1 or more, or -1
    int32_t DestType = 3;     // 1, 2 or 3
    std::string Description;
};

struct stPropInfo : stPropHead
{
    std::string Icon, DisableIcon, StatusIcon, Image, UsingIcon, UsingImage;  // picture paths
    std::string TipTextShop, TipTextStore, InfoBoxTextShop, InfoBoxTextStore, BuyBoxText,
        PresentBoxText, DestroyBoxText, BuySucceesBoxText, PresentSucceesBoxText;
    void Clear() { *this = stPropInfo(); }
};

struct stPropPackageInfo : stPropHead
{
    std::string Icon, Image;  // picture paths
    std::string TipTextShop, InfoBoxTextShop, BuyBoxText;
    void Clear() { *this = stPropPackageInfo(); }
};

struct stStorePropInfo : stPropHead
{
    std::string Icon, DisableIcon, StatusIcon, Image;  // picture paths
    std::string TipTextStore, InfoBoxTextStore, PresentBoxText, DestroyBoxText,
        BuySucceesBoxBuyUnitText, PresentSucceesBoxText;
    void Clear() { *this = stStorePropInfo(); }
};

// Load empties the array and reads the lobby file, then the game file; a
// file that cannot be read is skipped. FALSE when a file has no root
// element or a record lacks Code or Name or has a number out of range; the
// records before it stay.
class CPropList
{
public:
    virtual ~CPropList() = default;
    bool Load(const std::string& gameFile, const std::string& lobbyFile);
    std::vector<stPropInfo> m_arrProps;
};

class CPropPackageList
{
public:
    virtual ~CPropPackageList() = default;
    bool Load(const std::string& gameFile, const std::string& lobbyFile);
    std::vector<stPropPackageInfo> m_arrPackages;
};

class CStorePropList
{
public:
    virtual ~CStorePropList() = default;
    bool Load(const std::string& gameFile, const std::string& lobbyFile);
    std::vector<stStorePropInfo> m_arrProps;
};

// The catalogue at the package's cursor: the record count, then per record
// Code and Name, the three numbers, Description and the further texts.
CPackage& WritePropList(CPackage& package, const std::vector<stPropInfo>& props);
CPackage& WritePropPackageList(CPackage& package, const std::vector<stPropPackageInfo>& packages);
CPackage& WriteStorePropList(CPackage& package, const std::vector<stStorePropInfo>& props);
