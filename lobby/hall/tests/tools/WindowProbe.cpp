// A small tool for the lobby's program tests and its run command: finds a
// top-level window by its title (optionally one holding a child with a
// given text), reads and presses its controls, waits for what they show,
// sends it WM_COPYDATA bytes from a file and saves pictures of it. Titles
// and texts are GB2312.
//
//   LumoWindowProbe wait TITLE [CHILD_TEXT] [MS]   exit 0 when it shows up
//   LumoWindowProbe gone TITLE [MS]                exit 0 when no such window is left
//   LumoWindowProbe text TITLE ID                  prints the control's text
//   LumoWindowProbe visible TITLE ID               exit 0 when the control is visible
//   LumoWindowProbe press TITLE CHILD_TEXT ID      clicks the control
//   LumoWindowProbe click TITLE ID X Y             clicks a control anywhere in the
//                                                  window at X,Y of its client area
//   LumoWindowProbe showing TITLE ID MS            exit 0 once a control ID anywhere in
//                                                  the window is visible
//   LumoWindowProbe filled TITLE ID CAPTION MS     exit 0 once a visible control ID shows
//                                                  CAPTION followed by a value
//   LumoWindowProbe tree TITLE ID TEXT MS          exit 0 once a visible tree ID holds
//                                                  an item whose text begins with TEXT
//   LumoWindowProbe rows TITLE ID COUNT MS         exit 0 once a visible list ID holds
//                                                  COUNT rows or more
//   LumoWindowProbe clear TITLE MS                 exit 0 once no other window of its
//                                                  process lies over it and it has
//                                                  nothing left to paint
//   LumoWindowProbe close TITLE                    posts WM_CLOSE
//   LumoWindowProbe copydata TITLE FILE            sends the file's bytes, dwData 0
//   LumoWindowProbe place TITLE X Y W H            restores and places the window
//   LumoWindowProbe show TITLE max|restore         maximises or restores it, done
//                                                  when the tool returns
//   LumoWindowProbe picture TITLE FOLDER NAME      saves FOLDER\pictures\NAME
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ProcessWindow.h"
#include "WindowPicture.h"
#include "WindowStates.h"

namespace {

HWND Find(const std::string& title, const std::string& childText = {})
{
    return FindProcessWindow(0, title, childText);
}

HWND WaitFor(const std::string& title, const std::string& childText, int milliseconds)
{
    for (int waited = 0;; waited += 50) {
        if (HWND window = Find(title, childText))
            return window;
        if (waited >= milliseconds)
            return nullptr;
        ::Sleep(50);
    }
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "LumoWindowProbe: %s\n", what.c_str());
    return 1;
}

// Waits up to the time (for the window first) until the window shows the
// state; says what it last saw when the state never came.
int WaitForWindowState(const std::string& title, int milliseconds, const std::string& state,
                       const std::function<StateSeen(HWND)>& look)
{
    const std::string missed = WaitForState(state, milliseconds, [&]() -> StateSeen {
        HWND window = Find(title);
        return window ? look(window) : StateSeen{false, "no such window"};
    });
    return missed.empty() ? 0 : Fail(missed);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Fail("usage: see the source");
    const std::string verb = argv[1], title = argv[2];
    if (verb == "wait") {
        const std::string child = argc > 3 ? argv[3] : "";
        const int milliseconds = argc > 4 ? std::atoi(argv[4]) : 20000;
        return WaitFor(title, child, milliseconds) ? 0 : Fail("no such window");
    }
    if (verb == "showing" && argc > 4) {
        const int id = std::atoi(argv[3]);
        return WaitForWindowState(title, std::atoi(argv[4]), "control " + std::to_string(id),
                                  [&](HWND window) { return ControlShowing(window, id); });
    }
    if (verb == "clear" && argc > 3)
        return WaitForWindowState(title, std::atoi(argv[3]),
                                  "itself clear of its own tips, boxes and dialogs, and painted", ClearAndPainted);
    if ((verb == "filled" || verb == "tree" || verb == "rows") && argc > 5) {
        const int id = std::atoi(argv[3]), milliseconds = std::atoi(argv[5]);
        const std::string what = argv[4];
        const std::string control = "control " + std::to_string(id);
        if (verb == "filled")
            return WaitForWindowState(title, milliseconds, "\"" + what + "\" and a value in " + control,
                                      [&](HWND window) { return ControlShowsValue(window, id, what); });
        if (verb == "tree")
            return WaitForWindowState(title, milliseconds, "an item \"" + what + "...\" in the tree " + control,
                                      [&](HWND window) { return TreeHoldsItem(window, id, what); });
        const int count = std::atoi(what.c_str());
        return WaitForWindowState(title, milliseconds, what + " rows in the list " + control,
                                  [&](HWND window) { return ListHoldsRows(window, id, count); });
    }
    if (verb == "gone") {
        const int milliseconds = argc > 3 ? std::atoi(argv[3]) : 20000;
        for (int waited = 0; Find(title); waited += 50) {
            if (waited >= milliseconds)
                return Fail("the window is still there");
            ::Sleep(50);
        }
        return 0;
    }
    HWND window = WaitFor(title, verb == "press" && argc > 3 ? argv[3] : "", 20000);
    if (!window)
        return Fail("no such window");
    if (verb == "text" && argc > 3) {
        std::printf("%s\n", WindowCaption(::GetDlgItem(window, std::atoi(argv[3]))).c_str());
        return 0;
    }
    if (verb == "visible" && argc > 3)
        return ::IsWindowVisible(::GetDlgItem(window, std::atoi(argv[3]))) ? 0 : 1;
    if (verb == "press" && argc > 4) {
        HWND control = ::GetDlgItem(window, std::atoi(argv[4]));
        if (!control)
            return Fail("no such control");
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(std::atoi(argv[4]), BN_CLICKED),
                       reinterpret_cast<LPARAM>(control));
        return 0;
    }
    if (verb == "click" && argc > 5) {
        const std::vector<HWND> controls = VisibleControls(window, std::atoi(argv[3]));
        if (controls.empty())
            return Fail("no such control");
        const LPARAM at = MAKELPARAM(std::atoi(argv[4]), std::atoi(argv[5]));
        ::PostMessageA(controls.front(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(controls.front(), WM_LBUTTONUP, 0, at);
        return 0;
    }
    if (verb == "close")
        return ::PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : Fail("cannot post");
    if (verb == "copydata" && argc > 3) {
        std::ifstream file(argv[3], std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        COPYDATASTRUCT data = {0, static_cast<DWORD>(bytes.size()), bytes.data()};
        const LRESULT taken = ::SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        std::printf("%d\n", static_cast<int>(taken));
        return 0;
    }
    if (verb == "place" && argc > 6) {
        ::ShowWindow(window, SW_RESTORE);
        ::SetWindowPos(window, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                       std::atoi(argv[6]), SWP_NOZORDER);
        return 0;
    }
    if (verb == "show" && argc > 3) {
        // Through the window's own buttons, so it keeps them in step; sent,
        // so that what comes next meets the new size.
        const int button = std::string(argv[3]) == "max" ? 1121 : 1122;
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(window, button)));
        return 0;
    }
    if (verb == "picture" && argc > 4) {
        // What the window has still to paint is painted before the copy.
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::SetCurrentDirectoryA(argv[3]);
        return WindowPicture(window).Save(argv[4]) ? 0 : Fail("cannot save the picture");
    }
    return Fail("unknown verb or missing arguments");
}
