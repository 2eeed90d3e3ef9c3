// The start benchmark's anchor: the least a program does to show what the
// login dialog shows first. One dialog that hosts the system's web-browser
// control (the news page) and draws one picture decoded through
// OleLoadPicture, the decoder the lobby uses for its pictures. The picture's
// path is the first argument; without one the dialog shows no picture.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <exdisp.h>
#include <wrl/client.h>

#include <string>

#include "hall/web/OleControlSite.h"

using Microsoft::WRL::ComPtr;

namespace {

ComPtr<IPicture> LoadPicture(const char* path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const DWORD size = ::GetFileSize(file, nullptr);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    DWORD read = 0;
    ::ReadFile(file, ::GlobalLock(memory), size, &read, nullptr);
    ::GlobalUnlock(memory);
    ::CloseHandle(file);
    ComPtr<IStream> stream;
    ComPtr<IPicture> picture;
    if (SUCCEEDED(::CreateStreamOnHGlobal(memory, TRUE, &stream)))
        ::OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_PPV_ARGS(&picture));
    return picture;
}

struct Dialog
{
    COleControlSite* site = nullptr;
    ComPtr<IPicture> picture;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM, LPARAM parameter)
{
    auto* state = reinterpret_cast<Dialog*>(::GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        ::SetWindowLongPtrA(dialog, DWLP_USER, parameter);
        state = reinterpret_cast<Dialog*>(parameter);
        const RECT page = {10, 10, 390, 200};
        if (SUCCEEDED(state->site->CreateControl(CLSID_WebBrowser, dialog, page))) {
            ComPtr<IWebBrowser2> browser;
            if (SUCCEEDED(state->site->GetControl()->QueryInterface(IID_PPV_ARGS(&browser)))) {
                BSTR address = ::SysAllocString(L"about:blank");
                browser->Navigate(address, nullptr, nullptr, nullptr, nullptr);
                ::SysFreeString(address);
            }
        }
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(dialog, &paint);
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        if (state && state->picture && SUCCEEDED(state->picture->get_Width(&width)) &&
            SUCCEEDED(state->picture->get_Height(&height)))
            state->picture->Render(dc, 10, 210, 100, 80, 0, height, width, -height, nullptr);
        ::EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_CLOSE:
        ::PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

// A caption-only dialog template of 270 x 200 dialog units.
struct Template
{
    DLGTEMPLATE head;
    WORD menu, windowClass;
    wchar_t title[16];
};

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    ::OleInitialize(nullptr);
    Dialog state;
    std::string path = arguments ? arguments : "";
    if (path.size() > 1 && path.front() == '"')
        path = path.substr(1, path.find('"', 1) - 1);
    if (!path.empty())
        state.picture = LoadPicture(path.c_str());
    auto* site = new COleControlSite;  // holds our reference until the end
    state.site = site;
    alignas(4) Template layout = {};
    layout.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
    layout.head.cx = 270;
    layout.head.cy = 200;
    ::lstrcpyW(layout.title, L"MinimalLogin");
    HWND dialog = ::CreateDialogIndirectParamA(instance, &layout.head, nullptr, DialogProc,
                                               reinterpret_cast<LPARAM>(&state));
    MSG msg;
    while (dialog && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageA(dialog, &msg))
            ::DispatchMessageA(&msg);
    }
    site->Close();
    site->Release();
    ::OleUninitialize();
    return 0;
}
