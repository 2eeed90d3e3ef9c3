// The engine-wide text size and the HZK bitmap font files. The engine only
// keeps the files' bytes; text is drawn with the glyph caches.
#include "Engine/ViewManage.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

FONTSIZE g_fontSize = FONTSIZE_12;

constexpr FONTSIZE kFontSizes[] = {FONTSIZE_12, FONTSIZE_16, FONTSIZE_24};
constexpr const char* kFontFiles[] = {"data\\hzk12", "data\\hzk16", "data\\hzk24"};
std::unique_ptr<unsigned char[]> g_fonts[3];

// 0, 1 or 2 for the three sizes; -1 for any other value.
int FontIndex(FONTSIZE size)
{
    for (int i = 0; i < 3; ++i)
        if (kFontSizes[i] == size)
            return i;
    return -1;
}

// The whole file in a new buffer; null when it cannot be read whole.
std::unique_ptr<unsigned char[]> ReadWholeFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    std::unique_ptr<unsigned char[]> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long size = std::ftell(file);
        if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0)
        {
            bytes.reset(new unsigned char[size > 0 ? size : 1]);
            if (std::fread(bytes.get(), 1, static_cast<size_t>(size), file) != static_cast<size_t>(size))
                bytes.reset();
        }
    }
    std::fclose(file);
    return bytes;
}

}  // namespace

void CVIEWMANAGE::SetFontSize(FONTSIZE size)
{
    g_fontSize = size;
}

FONTSIZE CVIEWMANAGE::GetFontSize() const
{
    return FontIndex(g_fontSize) < 0 ? static_cast<FONTSIZE>(0) : g_fontSize;
}

int CVIEWMANAGE::LoadFont(FONTSIZE size, const char* folder)
{
    const int index = FontIndex(size);
    if (index < 0 || g_fonts[index])
        return 1;
    g_fonts[index] = ReadWholeFile(std::string(folder ? folder : "") + kFontFiles[index]);
    return g_fonts[index] ? 1 : 0;
}

void CVIEWMANAGE::FreeFont(FONTSIZE size)
{
    const int index = FontIndex(size);
    if (index >= 0)
        g_fonts[index].reset();
}
