// Maps the Chinese face names the lobby and the engine ask for onto the CJK
// fonts Debian installs, inside the test Wine prefix: the Song faces onto a
// Song font, the Hei and dialog faces onto a Hei font. Both are outline fonts
// whose 12-pixel glyphs Wine draws whole; WenQuanYi Zen Hei, mapped here
// before, loses the top strokes of "是" and "否" at 12 and 14 pixels.
// The names are written with the wide registry API: Wine's command-line
// registry tool mangles them.
#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

const wchar_t kSongFont[] = L"AR PL UMing CN";    // fonts-arphic-uming
const wchar_t kHeiFont[] = L"WenQuanYi Micro Hei";  // fonts-wqy-microhei

struct Substitute
{
    const wchar_t* face;
    const wchar_t* font;
};

// Kai and FangSong have no Debian font whose small sizes draw whole; a Song
// face is the nearest of the two.
const Substitute kSubstitutes[] = {
    {L"宋体", kSongFont},        {L"新宋体", kSongFont},     {L"SimSun", kSongFont},
    {L"NSimSun", kSongFont},     {L"楷体_GB2312", kSongFont}, {L"仿宋_GB2312", kSongFont},
    {L"黑体", kHeiFont},         {L"SimHei", kHeiFont},      {L"MS Shell Dlg", kHeiFont},
    {L"MS Shell Dlg 2", kHeiFont},
};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// A substitute naming a font the prefix lacks would draw no Chinese at all.
bool Installed(const wchar_t* font)
{
    LOGFONTW wanted = {};
    wanted.lfCharSet = GB2312_CHARSET;
    lstrcpynW(wanted.lfFaceName, font, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

int wmain()
{
    for (const wchar_t* font : {kSongFont, kHeiFont}) {
        if (!Installed(font)) {
            std::fprintf(stderr, "the font \"%ls\" is not installed\n", font);
            return 1;
        }
    }

    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                        0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot open the FontSubstitutes key\n");
        return 1;
    }
    int failures = 0;
    for (const Substitute& substitute : kSubstitutes) {
        const DWORD bytes = static_cast<DWORD>((lstrlenW(substitute.font) + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key, substitute.face, 0, REG_SZ, reinterpret_cast<const BYTE*>(substitute.font), bytes) !=
            ERROR_SUCCESS)
            ++failures;
    }
    RegCloseKey(key);
    return failures == 0 ? 0 : 1;
}
