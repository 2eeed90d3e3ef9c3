// A widget that shows one background image from the packs, translucent
// below level 29, and is hit only where the image is not transparent. It
// always has its image's size.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

class ENGINE_API QWindow : public QArea
{
public:
    QWindow();
    QWindow(int left, int top, int right, int bottom, char* imageId, int flags);
    ~QWindow() override;

    void Show(SURFACE* dest) override;
    void Resize(int left, int top, int right, int bottom) override;
    bool IsPointed(int x, int y) override;

    void Create(int left, int top, int right, int bottom, char* imageId, int flags);
    // The image of the id in the style that the lowest of the flag bits 1,
    // 2, 4, 8 names (style 0, 1, 2, 4); flag 32 loads it shared. A null id
    // leaves the window without an image.
    void SetBackImage(char* imageId, int flags);
    // Right and bottom follow the image's size.
    void BackImageSize();

    int32_t m_nAlpha;
    SURFACE* m_pBackImage;
};
