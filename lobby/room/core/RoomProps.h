// The room's props: the own user's owned props, the prop records the room
// server sends once, and the prop packages (601 to 610, 612) with what of
// each goes on to the game client. Readers throw the package reader's C
// string when a package ends early; changes made by the records before
// stay, and nothing of that package goes to the game client. No Win32 here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPackage;

// One owned prop; its code is the key. Kind 'M' props are replaced, not
// added up: their value is their count.
struct stOwnedProp
{
    std::string strName;
    std::string strCode;
    char cKind = 'T';
    int32_t nCount = 0;
    int32_t nValue = 0;
    uint8_t nFlag = 0;
};

// One record of type 601: kept and handed to the game client unread.
struct stPropRecord
{
    std::string strText1, strText2, strText3;
    uint8_t nByte1 = 0;
    int32_t nNumber1 = 0, nNumber2 = 0, nNumber3 = 0, nNumber4 = 0;
    char cKind = 'T';
    int32_t nNumber5 = 0, nNumber6 = 0;
    uint8_t nByte2 = 0, nByte3 = 0, nByte4 = 0, nByte5 = 0;
    std::string strText4;
};

void ReadOwnedProp(CPackage& package, stOwnedProp& prop);
void WriteOwnedProp(CPackage& package, const stOwnedProp& prop);
void ReadPropRecord(CPackage& package, stPropRecord& record);
void WritePropRecord(CPackage& package, const stPropRecord& record);

// The balances a prop gain (602) brings.
struct stPropBalances
{
    int32_t nGameCoin = 0;
    int32_t nSecondBalance = 0;
};

class CRoomProps
{
public:
    const std::vector<stOwnedProp>& Owned() const { return m_owned; }
    const std::vector<stPropRecord>& Records() const { return m_records; }

    void AddOwnedProp(const stOwnedProp& prop);
    // False, nothing changed, when the prop is not held or not enough of it.
    bool UseOwnedProp(const stOwnedProp& prop);

    // The handlers of the server's prop packages, the cursor on the first
    // field. Each returns the package for the game client, or null.
    void OnPropRecords(CPackage& package);  // 601
    // 602; practiceCoins, when given, goes to the game client in place of
    // the server's game coins. The balances are set when the gain came.
    std::unique_ptr<CPackage> OnPropGain(CPackage& package, const int32_t* practiceCoins, stPropBalances* balances);
    // 603 (forGame false: the list changes) and 605 (forGame: as 603).
    std::unique_ptr<CPackage> OnPropAdd(CPackage& package, bool forGame);
    // 604; the own user's use is taken from the list.
    std::unique_ptr<CPackage> OnPropUseOnUsers(CPackage& package, uint32_t ownUserId);
    // 606 (forGame false) and 607 (forGame: as 606).
    std::unique_ptr<CPackage> OnPropRemove(CPackage& package, bool forGame);
    // 608, 609, 612: the list changes; the received package goes on as is.
    void OnPropUseResult(CPackage& package);
    void OnPropSpendResult(CPackage& package);
    void OnPropGainResult(CPackage& package);
    void OnPropList(CPackage& package);  // 610

    // What a game client gets when it first connects: 601 and 610.
    std::unique_ptr<CPackage> BuildRecordsPackage() const;
    std::unique_ptr<CPackage> BuildOwnedPackage() const;

private:
    stOwnedProp* Find(const std::string& code);
    // 606: a short count is emptied rather than refused.
    void TakeAmount(const std::string& code, int32_t amount);

    std::vector<stOwnedProp> m_owned;
    std::vector<stPropRecord> m_records;
};
