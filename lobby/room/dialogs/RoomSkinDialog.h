// Base of the room's skinned dialogs: the skin painted as the background,
// the standard buttons skinned with their captions, the close button at
// the top right, the title in the skin's top band, the dialog centred on
// its owner.
#pragma once

#include <initializer_list>
#include <string>

#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CRoomSkinDialog : public CSkinDialog
{
public:
    using CSkinDialog::CSkinDialog;

protected:
    struct stCaptionedButton
    {
        CSkinButton* pButton;
        UINT nId;
        const char* pszCaption;
    };

    // Takes the main window's skins unless the creator set them, binds the
    // buttons (and the close button when the template has one) and gives
    // them the standard skin when there is one.
    void SkinButtons(std::initializer_list<stCaptionedButton> buttons);
    void SetTitle(const std::string& title);
    // The text of a control in bytes.
    std::string ItemText(int id) const;
    // Centres the dialog on its owner, or on the screen without one.
    void CentreOnOwner();
    // Shows a refusal as the room's dialogs do: OK only, the main window's
    // title as caption, no owner, no countdown.
    static void ShowRefusal(const std::string& text);

    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;

    CSkinButton m_btnClose;
};
