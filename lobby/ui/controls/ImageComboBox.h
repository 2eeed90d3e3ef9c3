// A combo box that shows the images of an image list, item i image i (the
// avatar choosers), or the icons of program files.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ui/controls/FlatComboBox.h"

class CImageComboBox : public CFlatComboBox
{
public:
    CImageComboBox();

    // Adds "Image0", "Image1", … one per image, at most count when count
    // is above 0. The combo does not own the list.
    int SetImageList(HIMAGELIST images, int count);
    // The program file's first icon as the item's data; -1 without one.
    virtual int AddIconItem(const std::string& path);
    virtual int InsertIconItem(int index, const std::string& path);
    virtual int SelectIndex(int index) { return SetCurSel(index); }
    virtual int SelectText(const std::string& text);
    virtual int DeleteIconAt(int index);
    virtual int DeleteIconByText(const std::string& text);
    // -1 with no current selection, 0 while empty, else draws the item's
    // image centred and returns 1.
    virtual int DrawImage(const DRAWITEMSTRUCT* item, BOOL selected);

    int MeasureItem() const { return m_nImageHeight + 2; }

protected:
    void PreSubclassWindow() override;
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    BOOL OnReflectDrawItem(DRAWITEMSTRUCT* item) override;

private:
    int m_nImageWidth;
    int m_nImageHeight;
    HIMAGELIST m_hImages = nullptr;
};
