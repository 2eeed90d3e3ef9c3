#include "ui/core/WebPromptPlace.h"

#include <algorithm>

namespace {

// A side of the prompt no larger than the room the work area has for it.
int Fitted(int side, int room)
{
    return std::max(0, std::min(side, room));
}

// A prompt side round a page side. A negative size names nothing a window
// could take: it is read as the configuration's 0, the default. The page
// side is judged before anything is added to it, as it may be as large as
// an int holds.
int AroundPage(int pageSide, int defaultSide, int around, int room)
{
    const int page = pageSide > 0 ? pageSide : defaultSide;
    return page > room - around ? std::max(0, room) : page + around;
}

// Where a side of `size` starts: centred over [overFrom, overTo), then moved
// inside [from, to).
int Start(int size, int overFrom, int overTo, int from, int to)
{
    const int centred = overFrom + (overTo - overFrom - size) / 2;
    return std::max(from, std::min(centred, to - size));
}

}  // namespace

stPromptRect PlacePromptOfSize(int width, int height, const stPromptRect& over, const stPromptRect& work)
{
    width = Fitted(width, work.right - work.left);
    height = Fitted(height, work.bottom - work.top);
    const int left = Start(width, over.left, over.right, work.left, work.right);
    const int top = Start(height, over.top, over.bottom, work.top, work.bottom);
    return stPromptRect{left, top, left + width, top + height};
}

stPromptRect PlaceWebPrompt(int pageWidth, int pageHeight, const stPromptRect& over, const stPromptRect& work)
{
    return PlacePromptOfSize(
        AroundPage(pageWidth, kDefaultPromptPageWidth, kPromptAroundWidth, work.right - work.left),
        AroundPage(pageHeight, kDefaultPromptPageHeight, kPromptAroundHeight, work.bottom - work.top), over, work);
}
