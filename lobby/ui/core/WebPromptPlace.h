// Where the web prompt goes and how large it is. The page's size comes from
// the portal's configuration as it was written: any number, negative or far
// larger than a screen. The prompt takes every size and place from here
// (CDlgWebPrompt::PlaceOverOwner), whoever shows it. No Win32 here.
#pragma once

struct stPromptRect
{
    int left;
    int top;
    int right;
    int bottom;
};

// Round the page: the border and title band above it, the OK button's row
// below it.
constexpr int kPromptAroundWidth = 28;
constexpr int kPromptAroundHeight = 108;
// The page of a configuration that names no size.
constexpr int kDefaultPromptPageWidth = 300;
constexpr int kDefaultPromptPageHeight = 100;

// The prompt for a page of pageWidth x pageHeight, centred over `over` and
// kept inside `work`, the work area of the monitor it is centred on, so that
// its title band and OK button stay within reach. A side of 0 or less names
// no size and takes the default.
stPromptRect PlaceWebPrompt(int pageWidth, int pageHeight, const stPromptRect& over, const stPromptRect& work);

// The same for a prompt that keeps its size (it has no page to size to).
stPromptRect PlacePromptOfSize(int width, int height, const stPromptRect& over, const stPromptRect& work);
