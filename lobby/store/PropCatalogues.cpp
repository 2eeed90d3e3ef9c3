/*
 * Reads prop records from two XML files into an array and writes such arrays into a package for
 * the game client. One set of templates serves all three record types: LoadCatalogue fills the
 * records through ReadRecord, and WriteCatalogue sends them. What differs between the types is
 * kept in the FieldsOf tables, which drive both directions. The order of a table's rows is
 * therefore also the order of the texts in the package, and changing it changes what the receiver
 * must expect.
 */
#include "store/PropCatalogues.h"

#include <tinyxml.h>

#include "net/util/DecimalText.h"
#include "net/wire/Package.h"
#include "net/util/PathUtil.h"
#include "net/xml/BoundedXmlDocument.h"

namespace {

// A text field of a record after Description: its attribute and whether it
// names a picture beside the catalogue file.
template <typename Record>
struct TextField
{
    const char* attribute;
    // A pointer to member, applied as record.*field.member, lets one loop fill or send the texts
    // of differently shaped records.
    std::string Record::*member;
    // When true, ReadRecord puts the catalogue file's folder in front of the value.
    bool picture;
};

template <typename Record>
using FieldTable = std::vector<TextField<Record>>;

// The pointer argument only selects the overload for the record type and is not dereferenced. The
// table is built at the first call and shared afterwards.
const FieldTable<stPropInfo>& FieldsOf(const stPropInfo*)
{
    static const FieldTable<stPropInfo> fields = {
        {"Icon", &stPropInfo::Icon, true},
        {"DisableIcon", &stPropInfo::DisableIcon, true},
        {"StatusIcon", &stPropInfo::StatusIcon, true},
        {"Image", &stPropInfo::Image, true},
        {"UsingIcon", &stPropInfo::UsingIcon, true},
        {"UsingImage", &stPropInfo::UsingImage, true},
        {"TipTextShop", &stPropInfo::TipTextShop, false},
        {"TipTextStore", &stPropInfo::TipTextStore, false},
        {"InfoBoxTextShop", &stPropInfo::InfoBoxTextShop, false},
        {"InfoBoxTextStore", &stPropInfo::InfoBoxTextStore, false},
        {"BuyBoxText", &stPropInfo::BuyBoxText, false},
        {"PresentBoxText", &stPropInfo::PresentBoxText, false},
        {"DestroyBoxText", &stPropInfo::DestroyBoxText, false},
        {"BuySucceesBoxText", &stPropInfo::BuySucceesBoxText, false},
        {"PresentSucceesBoxText", &stPropInfo::PresentSucceesBoxText, false},
    };
    return fields;
}

// Packages carry five further texts, so a package record goes out with eight strings, counting
// Code, Name and Description.
const FieldTable<stPropPackageInfo>& FieldsOf(const stPropPackageInfo*)
{
    static const FieldTable<stPropPackageInfo> fields = {
        {"Icon", &stPropPackageInfo::Icon, true},
        {"Image", &stPropPackageInfo::Image, true},
        {"TipTextShop", &stPropPackageInfo::TipTextShop, false},
        {"InfoBoxTextShop", &stPropPackageInfo::InfoBoxTextShop, false},
        {"BuyBoxText", &stPropPackageInfo::BuyBoxText, false},
    };
    return fields;
}

// Owned props have no shop texts, and BuySucceesBoxBuyUnitText takes the place of the
// BuySucceesBoxText in stPropInfo. Attribute names are looked up exactly as spelt here.
const FieldTable<stStorePropInfo>& FieldsOf(const stStorePropInfo*)
{
    static const FieldTable<stStorePropInfo> fields = {
        {"Icon", &stStorePropInfo::Icon, true},
        {"DisableIcon", &stStorePropInfo::DisableIcon, true},
        {"StatusIcon", &stStorePropInfo::StatusIcon, true},
        {"Image", &stStorePropInfo::Image, true},
        {"TipTextStore", &stStorePropInfo::TipTextStore, false},
        {"InfoBoxTextStore", &stStorePropInfo::InfoBoxTextStore, false},
        {"PresentBoxText", &stStorePropInfo::PresentBoxText, false},
        {"DestroyBoxText", &stStorePropInfo::DestroyBoxText, false},
        {"BuySucceesBoxBuyUnitText", &stStorePropInfo::BuySucceesBoxBuyUnitText, false},
        {"PresentSucceesBoxText", &stStorePropInfo::PresentSucceesBoxText, false},
    };
    return fields;
}

// The folder of a file: its path up to and including the last backslash.
std::string FolderOf(const std::string& path)
{
    // "C:\game\prop.xml" gives "C:\game\"; a bare "prop.xml" gives an empty folder, so its picture
    // names stay as written.
    size_t slash = FindLastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads a number attribute when present and tests it at once.
bool ReadNumber(const TiXmlElement& element, const char* name, int32_t& value, bool (*valid)(int32_t))
{
    // A missing attribute counts as valid and leaves the record's default, such as -1 for
    // StackCount. A value out of range is still stored, but the caller then gives up the record.
    if (const char* text = element.Attribute(name)) {
        value = ReadDecimal(text);
        return valid(value);
    }
    return true;
}

// Code and Name must be present, though they may be empty; every other attribute is optional. A
// false result ends the whole load, not just this record.
template <typename Record>
bool ReadRecord(const TiXmlElement& element, const std::string& folder, Record& record)
{
    const char* code = element.Attribute("Code");
    if (!code)
        return false;
    record.Code = code;
    const char* name = element.Attribute("Name");
    if (!name)
        return false;
    record.Name = name;
    // StackCount 0 or -2 fails while -1 and 1 pass; DestType 4 fails.
    if (!ReadNumber(element, "CanPresent", record.CanPresent, [](int32_t v) { return v == 0 || v == 1; }) ||
        !ReadNumber(element, "StackCount", record.StackCount, [](int32_t v) { return v >= 1 || v == -1; }) ||
        !ReadNumber(element, "DestType", record.DestType, [](int32_t v) { return v >= 1 && v <= 3; }))
        return false;
    if (const char* description = element.Attribute("Description"))
        record.Description = description;
    // With the folder "C:\game\", Icon="a.bmp" becomes "C:\game\a.bmp". A missing picture
    // attribute leaves the text empty, without the folder.
    for (const TextField<Record>& field : FieldsOf(&record))
        if (const char* value = element.Attribute(field.attribute))
            record.*field.member = field.picture ? folder + value : value;
    return true;
}

// Records are not matched by Code, so a prop listed in both files appears twice. If neither file
// can be read, the result is true with an empty array.
template <typename Record>
bool LoadCatalogue(std::vector<Record>& records, const char* elementName, const std::string& gameFile,
                   const std::string& lobbyFile)
{
    records.clear();
    // The lobby's records come first in the array, although the game file is the first parameter.
    for (const std::string* file : {&lobbyFile, &gameFile}) {
        CBoundedXmlDocument document;
        if (!document.LoadFile(file->c_str(), TIXML_ENCODING_LEGACY))
            continue;
        const TiXmlElement* root = document.RootElement();
        // A false here or below also ends the loop, so a bad lobby file keeps the game file from
        // being read.
        if (!root)
            return false;
        std::string folder = FolderOf(*file);
        // The root's name is not checked; only its direct children called elementName are read.
        for (const TiXmlElement* element = root->FirstChildElement(elementName); element;
             element = element->NextSiblingElement(elementName)) {
            Record record;
            record.Clear();
            if (!ReadRecord(*element, folder, record))
                return false;
            records.push_back(record);
        }
    }
    return true;
}

// Absent texts are sent as empty strings, so each record of a type has the same number of fields:
// a stPropInfo takes 18 strings and 3 numbers.
template <typename Record>
CPackage& WriteCatalogue(CPackage& package, const std::vector<Record>& records)
{
    package.WriteInt(static_cast<int32_t>(records.size()));
    for (const Record& record : records) {
        package.WriteString(record.Code)
            .WriteString(record.Name)
            .WriteInt(record.CanPresent)
            .WriteInt(record.StackCount)
            .WriteInt(record.DestType)
            .WriteString(record.Description);
        for (const TextField<Record>& field : FieldsOf(&record))
            package.WriteString(record.*field.member);
    }
    return package;
}

} // namespace

bool CPropList::Load(const std::string& gameFile, const std::string& lobbyFile)
{
    return LoadCatalogue(m_arrProps, "Prop", gameFile, lobbyFile);
}

bool CPropPackageList::Load(const std::string& gameFile, const std::string& lobbyFile)
{
    return LoadCatalogue(m_arrPackages, "PropPackage", gameFile, lobbyFile);
}

bool CStorePropList::Load(const std::string& gameFile, const std::string& lobbyFile)
{
    return LoadCatalogue(m_arrProps, "Prop", gameFile, lobbyFile);
}

CPackage& WritePropList(CPackage& package, const std::vector<stPropInfo>& props)
{
    return WriteCatalogue(package, props);
}

CPackage& WritePropPackageList(CPackage& package, const std::vector<stPropPackageInfo>& packages)
{
    return WriteCatalogue(package, packages);
}

CPackage& WriteStorePropList(CPackage& package, const std::vector<stStorePropInfo>& props)
{
    return WriteCatalogue(package, props);
}
