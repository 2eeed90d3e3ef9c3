// The package reader over a received buffer, read field by field as a
// handler does. Rule: the fields read, written into a new package, give
// back the bytes they were read from; and a field appended to the received
// package leaves its bytes as they were.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "net/wire/Package.h"

namespace {

struct Field
{
    int kind = 0;  // 0 byte, 1 short, 2 int, 3 string
    int32_t number = 0;
    std::string text;
};

// A string re-encodes to its bytes only when the reader kept all of them:
// no zero byte, at most what a writer sends.
bool Reencodes(const Field& field, uint32_t fieldBytes)
{
    return field.kind != 3 ||
           (field.text.size() + 2 == fieldBytes && field.text.size() <= CPackage::MAX_STRING_WRITE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const std::string plan = in.Take(16);  // two bits a field
    std::string bytes = in.Rest();
    if (bytes.size() < CPackage::HEADER_SIZE)
        return 0;
    // The framing hands over exactly the length its header gives, 9 or more.
    uint32_t length;
    std::memcpy(&length, bytes.data(), 4);
    if (length < CPackage::HEADER_SIZE || length > bytes.size())
    {
        length = static_cast<uint32_t>(bytes.size());
        std::memcpy(&bytes[0], &length, 4);
    }
    std::vector<uint8_t> received(bytes.begin(), bytes.begin() + length);

    CPackage package(received.data());
    FUZZ_CHECK(package.GetLength() == length);
    std::vector<Field> fields;
    uint32_t end = package.GetPosition();  // end of the fields that re-encode
    bool whole = true;
    try
    {
        for (size_t i = 0; i < plan.size() * 4; ++i)
        {
            Field field;
            field.kind = (static_cast<uint8_t>(plan[i / 4]) >> (2 * (i % 4))) & 3;
            const uint32_t start = package.GetPosition();
            switch (field.kind)
            {
            case 0: { uint8_t v; package.ReadByte(v); field.number = v; break; }
            case 1: { int16_t v; package.ReadShort(v); field.number = v; break; }
            case 2: package.ReadInt(field.number); break;
            default: package.ReadString(field.text); break;
            }
            FUZZ_CHECK(package.GetPosition() <= length);
            whole = whole && Reencodes(field, package.GetPosition() - start);
            if (whole)
            {
                fields.push_back(field);
                end = package.GetPosition();
            }
        }
    }
    catch (const char*)
    {
        // An over-read: the handler drops the package.
    }

    CPackage copy(package.GetType(), 1024);
    for (const Field& field : fields)
    {
        switch (field.kind)
        {
        case 0: copy.WriteByte(static_cast<uint8_t>(field.number)); break;
        case 1: copy.WriteShort(static_cast<int16_t>(field.number)); break;
        case 2: copy.WriteInt(field.number); break;
        default: copy.WriteString(field.text); break;
        }
    }
    FUZZ_CHECK(copy.GetLength() == end);
    FUZZ_CHECK(std::memcmp(copy.GetBuffer() + 4, received.data() + 4, 4) == 0);
    FUZZ_CHECK(std::memcmp(copy.GetBuffer() + 9, received.data() + 9, end - 9) == 0);

    // A relay appends to a received package: its buffer is copied first.
    package.WriteInt(0x01020304);
    FUZZ_CHECK(package.GetLength() == length + 4);
    FUZZ_CHECK(std::memcmp(package.GetBuffer() + 4, received.data() + 4, length - 4) == 0);
    return 0;
}
