// An image button: four state images from the packs (normal, over, down,
// disabled: the image id's nine characters and the digit), each with the
// caption drawn into it, and the callbacks that switch between them as the
// mouse enters, presses, clicks and leaves.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

// Image states of a button.
enum : int32_t
{
    BUTTON_IMAGE_NONE = -1,
    BUTTON_IMAGE_NORMAL = 0,
    BUTTON_IMAGE_OVER = 1,
    BUTTON_IMAGE_DOWN = 2,
    BUTTON_IMAGE_DISABLED = 3,
};

class ENGINE_API QButton : public QArea
{
public:
    QButton();
    QButton(RECT rect, const char* caption, char* tip, const char* imageId);
    ~QButton() override;

    void Show(SURFACE* dest) override;
    bool IsPointed(int x, int y) override;

    // Placed, out of any chain (state 4), font size 12, the images built.
    void Create(RECT rect, const char* caption, char* tip, const char* imageId, bool center);
    // A caption or tip of 105 bytes or more is ignored; the tip is cut to
    // 19. An id shorter than 9 characters keeps the images.
    void ChangeImage(const char* caption, char* tip, const char* imageId);
    // Rebuilds the images with the caption in the new size.
    void SetFontSize(int size);
    void Enable(bool enable);
    void SetFlash(bool flash);

    // The callbacks that Create installs, for containers that swap them.
    static void OnPress(void* button);
    static void OnClick(void* button);
    static void OnMouseEnter(void* button);
    static void OnMouseLeave(void* button);
    static void OnMouseStand(void* button);

    bool m_bEnable;
    bool m_bFlash;
    bool m_bUnfold;
    bool m_bCenter;
    bool m_bTrans;
    char m_szCaption[107];
    int32_t m_nImage;
    SURFACE* m_pImage[4];
    int32_t m_nFontSize;
    char m_szImageID[10];

private:
    // Image `index` from the packs (as an alpha image, else run-length).
    SURFACE* LoadStateImage(int index);
    // The image with the caption drawn in, as a run-length surface.
    SURFACE* Compose(SURFACE* image, int captionWidth);
    // The caption at the offset of a surface of the button's size.
    void DrawCaption(SURFACE* dest, int x, int y);
    // Sets the image state when that image exists.
    void ShowImage(int32_t state);
    void FlashStep();
};
