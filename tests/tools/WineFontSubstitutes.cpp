// Maps the Chinese face names the lobby asks for onto the CJK font Debian
// installs, inside the test Wine prefix. The names are written with the wide
// registry API: Wine's command-line registry tool mangles them.
#include <windows.h>

#include <cstdio>

int wmain()
{
    const wchar_t* const faces[] = {
        L"宋体", L"新宋体", L"黑体", L"楷体_GB2312", L"仿宋_GB2312",
        L"SimSun", L"NSimSun", L"SimHei", L"MS Shell Dlg", L"MS Shell Dlg 2",
    };
    const wchar_t target[] = L"WenQuanYi Zen Hei";

    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                        0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot open the FontSubstitutes key\n");
        return 1;
    }
    int failures = 0;
    for (const wchar_t* face : faces) {
        if (RegSetValueExW(key, face, 0, REG_SZ, reinterpret_cast<const BYTE*>(target), sizeof target) != ERROR_SUCCESS)
            ++failures;
    }
    RegCloseKey(key);
    return failures == 0 ? 0 : 1;
}
