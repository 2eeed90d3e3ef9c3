/*
 * Reads a skin XML file into lookup tables and process-wide colours, loading the bitmaps it names
 * on the way. LoadSkinXml first fixes the folder for bitmap names, then runs the readers one after
 * another. The tables own their bitmaps through plain pointers, so a replaced entry has its
 * bitmaps deleted first and FreeAll deletes the rest. Unit numbers turn into control ids through
 * pairs that AddUnitIdMap must have registered before the load. A further load adds to the tables
 * instead of clearing them.
 */
#include "ui/skin/SkinConfig.h"

#include <algorithm>

#include "net/util/DecimalText.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"
#include "ui/skin/SkinColours.h"
#include "net/xml/XmlDom.h"
#include "net/xml/XmlUtil.h"

CSkinConfig* g_pSkinConfig = nullptr;

// Slots count from 1, as File1 does in the skin file, so Slot(2) reads pBitmap[1]. An empty slot
// or a number out of range gives null. The handle still belongs to the skin.
HBITMAP stSkinUnit::Slot(int n) const
{
    if (n < 1 || n > kSkinBitmapSlots || !pBitmap[n - 1])
        return nullptr;
    return *pBitmap[n - 1];
}

namespace {

// Reads the decimal text of the named child into the value when the child
// exists; otherwise the value stays as it was.
void ReadNumber(const CXmlNode& parent, const char* name, int& value)
{
    if (CXmlNode child = parent.ChildElement(name))
        value = ReadDecimal(child.Text());
}

// RECT members are LONG, which an int reference cannot bind to, so the value passes through an int
// that starts with the old number and keeps it when the child is missing.
void ReadNumber(const CXmlNode& parent, const char* name, LONG& value)
{
    int number = value;
    ReadNumber(parent, name, number);
    value = number;
}

// A bitmap loaded from the file; null when it does not load.
CBitmap* LoadSkinBitmap(const std::string& path)
{
    auto* bitmap = new CBitmap;
    if (!LoadBitmapFile(path, *bitmap)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

// The run of sibling elements of one name that starts at the parent's first
// child of that name; anything else between them ends the run.
template <typename Visit>
void ForEachInList(const CXmlNode& parent, const char* name, Visit visit)
{
    // With Unit, Unit, Control, Unit under the parent, the first two are visited and the last is
    // not.
    for (CXmlNode node = parent.ChildElement(name); node && node.Name() == name; node = node.NextSibling())
        visit(node);
}

// Loads File<n> for n from nImage down to 1 into the slots.
void ReadSlots(const CXmlNode& element, int nImage, const std::string& folder, CBitmap* (&slots)[kSkinBitmapSlots])
{
    // An nImage of 3 tries File3, File2 and File1 for slots[2], slots[1] and slots[0]; a count
    // above the array's size is cut to it. A missing element or a bitmap that does not load leaves
    // its slot null.
    for (int n = std::min(nImage, kSkinBitmapSlots); n >= 1; --n) {
        CXmlNode file = element.ChildElement("File" + std::to_string(n));
        if (file && !slots[n - 1])
            slots[n - 1] = LoadSkinBitmap(folder + file.Text());
    }
}

void DeleteSlots(CBitmap* (&slots)[kSkinBitmapSlots])
{
    for (CBitmap*& bitmap : slots) {
        delete bitmap;
        bitmap = nullptr;
    }
}

}  // namespace

CSkinConfig::CSkinConfig(BOOL bLoadFaces) : m_bLoadFaces(bLoadFaces)
{
    if (!bLoadFaces)
        return;
    m_faces.LoadFacesOnFirstUse(GetAppFolder());
    // The lobby's default chat text: gold on white.
    m_fmtChat.nRed = 255;
    m_fmtChat.nGreen = 210;
    m_fmtChat.nBlue = 0;
}

CSkinConfig::~CSkinConfig()
{
    FreeAll();
}

void CSkinConfig::AddUnitIdMap(int unit, int controlId)
{
    m_arrUnitIdMap.emplace_back(unit, controlId);
}

// Pairs are searched in the order they were added, so for a number registered twice the first
// wins. ReadUnits takes -1 as the sign to drop the unit.
int CSkinConfig::MapUnitId(int unit) const
{
    for (const auto& [number, controlId] : m_arrUnitIdMap) {
        if (number == unit)
            return controlId;
    }
    return -1;
}

// The maps hold plain pointers, so the bitmaps go before each clear. Colours and sizes stay. The
// unit-id pairs go too, so AddUnitIdMap has to be called again before the next load.
void CSkinConfig::FreeAll()
{
    for (auto* table : {&m_mapControlUnit, &m_mapUnit}) {
        for (auto& entry : *table)
            DeleteSlots(entry.second.pBitmap);
        table->clear();
    }
    for (auto* table : {&m_mapDlgBKUnit, &m_mapDlgCenterUnit}) {
        for (auto& entry : *table)
            delete entry.second.pBitmap;
        table->clear();
    }
    for (auto& entry : m_mapControl)
        DeleteSlots(entry.second.pBitmap);
    m_mapControl.clear();
    m_arrUnitIdMap.clear();
    m_mapPhrases.clear();
}

// A CXmlError thrown midway gives FALSE, but colours and entries read up to then stay, so FALSE
// does not mean that nothing changed.
BOOL CSkinConfig::LoadSkinXml(const std::string& path)
{
    try {
        CXmlDocument document = CXmlDocument::Create();
        if (!document.Load(path))
            return FALSE;
        const CXmlNode root = document.RootElement("DlgConfig");
        if (!root)
            return FALSE;

        // Bitmap names are relative to the skin file's folder.
        const size_t slash = path.rfind('\\');
        // For "skin\hall\a.xml" this is "skin\hall\" with the last backslash kept, so that names
        // can be appended directly. It must be set before the readers below load bitmaps.
        m_strFolder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

        ReadNumber(root, "WidthNormal", m_nWidthNormal);
        ReadNumber(root, "HeightNormal", m_nHeightNormal);
        ReadColours(root);
        ReadUnits(root, "Unit", true, m_mapUnit);
        ReadBkUnits(root, "DlgBKUnit", m_mapDlgBKUnit);
        ReadUnits(root, "ControlUnit", false, m_mapControlUnit);
        ReadBkUnits(root, "DlgCenterUnit", m_mapDlgCenterUnit);
        ReadControls(root);
        return TRUE;
    } catch (const CXmlError&) {
        return FALSE;
    }
}

// Each colour is stored as soon as it is read, so a chain that stops early leaves the later ones
// at their former values. A file that lacks only the ComboBox section sets the edit, static and
// rectangle colours but none of the Dlg or Menu ones.
void CSkinConfig::ReadColours(const CXmlNode& root)
{
    // In file order. The chain stops at the first missing section or colour
    // element; the first four also stop at a missing R, G or B, the others
    // then read as 0xFFFFFFFF and the chain goes on.
    const struct
    {
        const char* section;
        const char* element;
        COLORREF* value;
        bool partsRequired;
    } chain[] = {
        {"EditText", "TextColor", &g_clrEditText, true},
        {"EditText", "TextBorder", &g_clrEditBorder, true},
        {"StaticText", "TextColor", &g_clrStaticText, true},
        {"Rectangle", "RectColor", &g_clrRect, true},
        {"ComboBox", "OuterBorderColor", &g_clrComboOuterBorder, false},
        {"ComboBox", "InnerBorderColor", &g_clrComboInnerBorder, false},
        {"ComboBox", "DropDownColor", &g_clrComboDropDown, false},
        {"ComboBox", "ButtonColor", &g_clrComboButton, false},
        {"Dlg", "BkgndColor", &m_clrBkgnd, false},
        {"Dlg", "FrameLineColor", &g_clrFrameLine, false},
        {"Dlg", "FrameBackColor", &g_clrFrameBack, false},
        {"Dlg", "FrameBottomLineColor", &g_clrFrameBottomLine, false},
        {"Dlg", "FrameBottomBackColor", &g_clrFrameBottomBack, false},
        {"Dlg", "CaptionFontColor", &g_clrCaptionFont, false},
        {"Menu", "MenuBk", &g_clrMenuBk, false},
        {"Menu", "MenuSelBk", &g_clrMenuSelBk, false},
        {"Menu", "Text", &g_clrMenuText, false},
        {"Menu", "SelText", &g_clrMenuSelText, false},
        {"Menu", "FrameLine", &g_clrMenuFrameLine, false},
    };
    for (const auto& link : chain) {
        CXmlNode section = root.ChildElement(link.section);
        // A missing section gives a null element here, so the one test below covers both cases.
        CXmlNode colour = section ? section.ChildElement(link.element) : CXmlNode();
        if (!colour)
            return;
        if (link.partsRequired) {
            CXmlNode red = colour.ChildElement("R"), green = colour.ChildElement("G"), blue = colour.ChildElement("B");
            if (!red || !green || !blue)
                return;
            *link.value = RGB(ReadDecimal(red.Text()), ReadDecimal(green.Text()), ReadDecimal(blue.Text()));
        } else {
            *link.value = ReadXmlColor(colour);
        }
    }
}

void CSkinConfig::ReadUnits(const CXmlNode& root, const char* name, bool mapIds, std::map<int, stSkinUnit>& table)
{
    ForEachInList(root, name, [&](const CXmlNode& element) {
        stSkinUnit unit;
        if (CXmlNode id = element.ChildElement("ID")) {
            const int number = ReadDecimal(id.Text());
            unit.nID = mapIds ? MapUnitId(number) : number;
        }
        ReadNumber(element, "nImage", unit.nImage);
        ReadNumber(element, "Left", unit.rc.left);
        ReadNumber(element, "Right", unit.rc.right);
        ReadNumber(element, "Top", unit.rc.top);
        ReadNumber(element, "Bottom", unit.rc.bottom);
        // This test has to stay ahead of ReadSlots: bitmaps loaded for a dropped unit would have
        // no owner to delete them.
        if (unit.nID == -1)
            return;  // an unregistered unit number: dropped with its bitmaps
        ReadSlots(element, unit.nImage, m_strFolder, unit.pBitmap);
        if (CXmlNode help = element.ChildElement("Help"))
            unit.strHelp = help.Text();
        ReadNumber(element, "Move", unit.nMove);

        // The map copies the pointers and owns the bitmaps from here. For an ID already in the
        // table, from this file or an earlier one, the later entry wins.
        auto [entry, added] = table.try_emplace(unit.nID, unit);
        if (!added) {
            DeleteSlots(entry->second.pBitmap);
            entry->second = unit;
        }
    });
}

// Entries are numbered from 1 on each call, whatever their ID says, because the dialogs paint by
// walking the keys from 1 to size(). After a file with five entries, one with three replaces 1 to
// 3 and leaves 4 and 5.
void CSkinConfig::ReadBkUnits(const CXmlNode& root, const char* name, std::map<int, stSkinBkUnit>& table)
{
    int key = 1;
    ForEachInList(root, name, [&](const CXmlNode& element) {
        stSkinBkUnit unit;
        ReadNumber(element, "ID", unit.nID);
        ReadNumber(element, "OriginalLeft", unit.rc.left);
        ReadNumber(element, "OriginalRight", unit.rc.right);
        ReadNumber(element, "OriginalTop", unit.rc.top);
        ReadNumber(element, "OriginalBottom", unit.rc.bottom);
        // When the file does not load, pBitmap is null and CSkinDialog::BlitEntry fills the
        // entry's rectangle with white.
        if (CXmlNode file = element.ChildElement("File"); file && !file.Text().empty())
            unit.pBitmap = LoadSkinBitmap(m_strFolder + file.Text());
        if (CXmlNode trans = element.ChildElement("Trans"))
            unit.bTrans = ReadDecimal(trans.Text()) != 0;
        ReadNumber(element, "Move", unit.nMove);

        auto [entry, added] = table.try_emplace(key, unit);
        if (!added) {
            delete entry->second.pBitmap;
            entry->second = unit;
        }
        ++key;
    });
}

void CSkinConfig::ReadControls(const CXmlNode& root)
{
    ForEachInList(root, "Control", [&](const CXmlNode& element) {
        stSkinControl control;
        ReadNumber(element, "ID", control.nID);
        if (CXmlNode name = element.ChildElement("nName"))
            control.strName = name.Text();
        ReadNumber(element, "nImage", control.nImage);
        ReadSlots(element, control.nImage, m_strFolder, control.pBitmap);

        auto [entry, added] = m_mapControl.try_emplace(control.nID, control);
        if (!added) {
            DeleteSlots(entry->second.pBitmap);
            entry->second = control;
        }
    });
}
