// What the coin exchange asks of the room that opened it: whether that
// room still has its window, and the hand-over of the balances after an
// exchange. The room window implements it; the dialog never owns it.
#pragma once

#include <windows.h>

#include <cstdint>

class ICoinExchangeOwner
{
public:
    virtual ~ICoinExchangeOwner() = default;

    // The owner's window; null once it is gone.
    virtual HWND GetCoinExchangeOwnerWindow() const = 0;
    // The balances after an exchange; with tellGame the owner also tells
    // its game client.
    virtual void SendCoinsToGame(int32_t gameCoins, int32_t prepaid, BOOL tellGame) = 0;
};
