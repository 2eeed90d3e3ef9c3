/*
 * Turns the bytes of a hall configuration into a stHallLayout and maps seat numbers to positions
 * and back. ParseHallConfig empties the two lists, checks the root element, then fills the fields
 * through small readers that leave a value alone when its element is missing. Pixels and seat
 * numbers pass through ReadPixels and its limits; chip multiples do not.
 */
#include "room/table/core/HallLayout.h"

#include <tinyxml.h>

#include <algorithm>

#include "net/util/DecimalText.h"
#include "net/xml/BoundedXmlDocument.h"
#include "store/ComponentRules.h"

namespace {

// The text of an element and everything below it, as the system's DOM
// gives it.
void AppendText(const TiXmlNode* node, std::string& text)
{
    // Text before, inside and after a child element is joined in document order. Comments add
    // nothing, being neither text nor element.
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* piece = child->ToText())
            text += piece->Value();
        else if (child->ToElement())
            AppendText(child, text);
    }
}

std::string TextOf(const TiXmlElement* element)
{
    std::string text;
    AppendText(element, text);
    return text;
}

// A missing element leaves the value as it was.
void ReadText(const TiXmlElement* parent, const char* name, std::string& value)
{
    // An element that is present but empty still overwrites the value, with an empty string.
    if (const TiXmlElement* element = parent->FirstChildElement(name))
        value = TextOf(element);
}

// Pixels inside a table cell and seat numbers (16 bits on the wire): kept
// within 16 bits so that the view's arithmetic on them cannot overflow.
int32_t ReadPixels(const std::string& text)
{
    return std::clamp(ReadDecimal(text), -kMaxLayoutPixels, kMaxLayoutPixels);
}

void ReadNumber(const TiXmlElement* parent, const char* name, int32_t& value)
{
    if (const TiXmlElement* element = parent->FirstChildElement(name))
        value = ReadPixels(TextOf(element));
}

void ReadChipSettings(const TiXmlElement* rich, stHallLayout& layout)
{
    ReadText(rich, "ChipName", layout.strChipName);
    ReadText(rich, "SetHint", layout.strChipHint);
    const TiXmlElement* multiples = rich->FirstChildElement("ChipMultiple");
    if (!multiples)
        return;
    // Child elements of whatever name count, and those without a value attribute are skipped.
    // Values are appended, so the caller has to clear the list first.
    for (const TiXmlElement* item = multiples->FirstChildElement(); item; item = item->NextSiblingElement())
        if (const char* value = item->Attribute("value"))
            layout.chipMultiples.push_back(ReadDecimal(value));
}

stSeatLayout ReadSeat(const TiXmlElement* item)
{
    // Starts from the struct's defaults, so a missing element gives 0 or an empty string, never a
    // value from an earlier parse.
    stSeatLayout seat;
    ReadNumber(item, "nID", seat.nID);
    ReadNumber(item, "PosX", seat.PosX);
    ReadNumber(item, "PosY", seat.PosY);
    ReadNumber(item, "SelectPosX", seat.SelectPosX);
    ReadNumber(item, "SelectPosY", seat.SelectPosY);
    ReadNumber(item, "TextTop", seat.TextTop);
    ReadNumber(item, "TextLeft", seat.TextLeft);
    ReadNumber(item, "TextBottom", seat.TextBottom);
    ReadNumber(item, "TextRight", seat.TextRight);
    ReadNumber(item, "HideHand", seat.HideHand);
    ReadNumber(item, "HandX", seat.HandX);
    ReadNumber(item, "HandY", seat.HandY);
    ReadText(item, "image", seat.image);
    ReadText(item, "SittingImage", seat.SittingImage);
    ReadText(item, "SelfImage", seat.SelfImage);
    return seat;
}

}  // namespace

int stHallLayout::SeatPositionOf(int number) const
{
    // When two seats share a number the first in document order wins, and the later one cannot be
    // reached by number.
    for (size_t position = 0; position < seats.size(); ++position)
        if (seats[position].nID == number)
            return static_cast<int>(position);
    return -1;
}

int stHallLayout::SeatNumberAt(int position) const
{
    if (position < 0 || position >= SeatCount())
        return -1;
    return seats[position].nID;
}

bool ParseHallConfig(const std::string& bytes, stHallLayout& layout)
{
    // Cleared before parsing, so that each early return leaves both lists empty and a second parse
    // does not append to the first.
    layout.seats.clear();
    layout.chipMultiples.clear();

    CBoundedXmlDocument document;
    // The legacy encoding makes TinyXML take the text byte by byte instead of as UTF-8, which
    // GB2312 text is not.
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return false;
    const TiXmlElement* hall = document.RootElement();
    // A refusal up to here has changed nothing but the two lists.
    if (!hall || hall->ValueStr() != "HallInfo")
        return false;

    if (const TiXmlElement* rich = hall->FirstChildElement("RichGameConfig"))
        ReadChipSettings(rich, layout);
    ReadText(hall, "RoomName", layout.strRoomName);
    ReadNumber(hall, "TableWidth", layout.nTableWidth);
    ReadNumber(hall, "TableHeight", layout.nTableHeight);
    ReadNumber(hall, "SeatSize", layout.nSeatSize);
    ReadNumber(hall, "TableLeft", layout.nTableLeft);
    ReadNumber(hall, "TableTop", layout.nTableTop);
    ReadText(hall, "HandImage", layout.strHandImage);
    // The element's text is the picture name, while its place comes from attributes; a missing
    // attribute keeps the old coordinate.
    if (const TiXmlElement* plate = hall->FirstChildElement("NumImage")) {
        layout.strNumImage = TextOf(plate);
        if (const char* x = plate->Attribute("PosX"))
            layout.nNumX = ReadPixels(x);
        if (const char* y = plate->Attribute("PosY"))
            layout.nNumY = ReadPixels(y);
    }
    ReadText(hall, "LockImage", layout.strLockImage);
    ReadText(hall, "BackImage", layout.strBackImage);

    // The seat list runs over consecutive SeatItem nodes: anything else
    // between them (a comment, another element) ends it.
    for (const TiXmlNode* node = hall->FirstChildElement("SeatItem"); node; node = node->NextSibling()) {
        const TiXmlElement* item = node->ToElement();
        if (!item || item->ValueStr() != "SeatItem")
            break;
        // Tested before the seat is added: 256 seats pass, a 257th fails the whole file. The sizes
        // and names read above keep their new values even then.
        if (layout.SeatCount() == kMaxTableSeats) {
            layout.seats.clear();
            layout.chipMultiples.clear();
            return false;
        }
        layout.seats.push_back(ReadSeat(item));
    }
    // A file without any SeatItem also succeeds, with a seat count of 0.
    return true;
}

bool IsPicturePlainName(const std::string& name)
{
    return !name.empty() && IsPlainFileName(name);
}
