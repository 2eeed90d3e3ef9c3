/*
 * Keeps the own user's props in step with the server's packages and writes the packages that the
 * game client gets from them. Handlers read a result or a count first, then the entries one by
 * one, and apply or copy each entry as it is read. Changes to the owned list go through adding,
 * using or taking by code, except for the full list, which replaces it. The stored records and
 * owned props can later be written out again for a game client that connects.
 */
#include "room/core/RoomProps.h"

#include <algorithm>

#include "net/wire/Package.h"
#include "room/core/PackageFields.h"
#include "room/core/RoomPackageType.h"

namespace {

constexpr int32_t kCapacity = 1024;

// The shortest entries of the prop lists (empty texts take their 2-byte count).
constexpr uint32_t kOwnedPropBytes = 2 + 2 + 1 + 4 + 4 + 1;
// 14 + 1 = 15 bytes. TakeCount uses these sizes to reject a count the package cannot hold, so a
// size larger than the true minimum would reject valid packages.
constexpr uint32_t kPropGainBytes = kOwnedPropBytes + 1;
// 38 bytes, adding up the fields in the order ReadPropRecord takes them; change both together.
constexpr uint32_t kPropRecordBytes = 3 * 2 + 1 + 4 * 4 + 1 + 2 * 4 + 4 + 2;
constexpr uint32_t kPropAmountBytes = 2 + 4;  // a code and an amount

char ReadKind(CPackage& package)
{
    return static_cast<char>(TakeByte(package));
}

// A prop gain: an owned prop with one more byte before its flag.
struct stPropGain
{
    stOwnedProp prop;
    uint8_t nExtra = 0;
};

// Field order must match WritePropGain, which passes the same entry on to the game client.
void ReadPropGain(CPackage& package, stPropGain& gain)
{
    package.ReadString(gain.prop.strName).ReadString(gain.prop.strCode);
    gain.prop.cKind = ReadKind(package);
    gain.prop.nCount = TakeInt(package);
    gain.prop.nValue = TakeInt(package);
    gain.nExtra = TakeByte(package);
    gain.prop.nFlag = TakeByte(package);
}

void WritePropGain(CPackage& package, const stPropGain& gain)
{
    package.WriteString(gain.prop.strName).WriteString(gain.prop.strCode);
    package.WriteByte(static_cast<uint8_t>(gain.prop.cKind)).WriteInt(gain.prop.nCount).WriteInt(gain.prop.nValue);
    package.WriteByte(gain.nExtra).WriteByte(gain.prop.nFlag);
}

// Counts wrap as the 32-bit numbers they are on the wire.
int32_t Sum(int32_t a, uint32_t b)
{
    // Adds as unsigned because signed overflow is undefined in C++. Callers subtract by passing a
    // negated unsigned value: 5 and -3 give 2.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + b);
}

stOwnedProp PropOfCode(const std::string& code, int32_t count)
{
    stOwnedProp prop;
    prop.strCode = code;
    prop.nCount = count;
    return prop;
}

}  // namespace

void ReadOwnedProp(CPackage& package, stOwnedProp& prop)
{
    package.ReadString(prop.strName).ReadString(prop.strCode);
    prop.cKind = ReadKind(package);
    prop.nCount = TakeInt(package);
    prop.nValue = TakeInt(package);
    prop.nFlag = TakeByte(package);
}

void WriteOwnedProp(CPackage& package, const stOwnedProp& prop)
{
    package.WriteString(prop.strName).WriteString(prop.strCode);
    package.WriteByte(static_cast<uint8_t>(prop.cKind)).WriteInt(prop.nCount).WriteInt(prop.nValue);
    package.WriteByte(prop.nFlag);
}

void ReadPropRecord(CPackage& package, stPropRecord& r)
{
    package.ReadString(r.strText1).ReadString(r.strText2).ReadString(r.strText3);
    r.nByte1 = TakeByte(package);
    r.nNumber1 = TakeInt(package);
    r.nNumber2 = TakeInt(package);
    r.nNumber3 = TakeInt(package);
    r.nNumber4 = TakeInt(package);
    r.cKind = ReadKind(package);
    r.nNumber5 = TakeInt(package);
    r.nNumber6 = TakeInt(package);
    r.nByte2 = TakeByte(package);
    r.nByte3 = TakeByte(package);
    r.nByte4 = TakeByte(package);
    r.nByte5 = TakeByte(package);
    package.ReadString(r.strText4);
}

void WritePropRecord(CPackage& package, const stPropRecord& r)
{
    package.WriteString(r.strText1).WriteString(r.strText2).WriteString(r.strText3).WriteByte(r.nByte1);
    package.WriteInt(r.nNumber1).WriteInt(r.nNumber2).WriteInt(r.nNumber3).WriteInt(r.nNumber4);
    package.WriteByte(static_cast<uint8_t>(r.cKind)).WriteInt(r.nNumber5).WriteInt(r.nNumber6);
    package.WriteByte(r.nByte2).WriteByte(r.nByte3).WriteByte(r.nByte4).WriteByte(r.nByte5).WriteString(r.strText4);
}

stOwnedProp* CRoomProps::Find(const std::string& code)
{
    // Finds the first entry with the code. The pointer leads into the vector, so adding or erasing
    // a prop makes it invalid.
    const auto found =
        std::find_if(m_owned.begin(), m_owned.end(), [&](const stOwnedProp& p) { return p.strCode == code; });
    return found == m_owned.end() ? nullptr : &*found;
}

void CRoomProps::AddOwnedProp(const stOwnedProp& prop)
{
    // A held prop keeps its name, kind and flag. With kind 'T', 3 held and 2 gained make 5; with
    // kind 'M', a gained value of 250 sets both count and value to 250.
    if (stOwnedProp* held = Find(prop.strCode)) {
        // The held entry's kind decides: 'M' is replaced by the new value.
        if (held->cKind == 'M')
            held->nCount = held->nValue = prop.nValue;
        else
            held->nCount = Sum(held->nCount, prop.nCount);
        return;
    }
    m_owned.push_back(prop);
    // A first 'M' prop follows the same rule: its count comes from its value, not from the count
    // received.
    if (prop.cKind == 'M')
        m_owned.back().nCount = prop.nValue;
}

bool CRoomProps::UseOwnedProp(const stOwnedProp& prop)
{
    stOwnedProp* held = Find(prop.strCode);
    // Compared as unsigned, so a count of -1 asks for 4294967295 and is refused unless that many
    // are held.
    if (!held || static_cast<uint32_t>(held->nCount) < static_cast<uint32_t>(prop.nCount))
        return false;
    held->nCount = Sum(held->nCount, -static_cast<uint32_t>(prop.nCount));
    // Used-up props leave the list. The pointer's distance from the start of the vector gives the
    // position to erase, and the pointer must not be used afterwards.
    if (held->nCount == 0)
        m_owned.erase(m_owned.begin() + (held - m_owned.data()));
    return true;
}

void CRoomProps::TakeAmount(const std::string& code, int32_t amount)
{
    stOwnedProp* held = Find(code);
    if (!held)
        return;
    // With 3 held and 5 to take, the count becomes 0 and the prop is removed, where UseOwnedProp
    // would leave all 3.
    held->nCount = static_cast<uint32_t>(held->nCount) < static_cast<uint32_t>(amount)
                       ? 0
                       : Sum(held->nCount, -static_cast<uint32_t>(amount));
    if (held->nCount == 0)
        m_owned.erase(m_owned.begin() + (held - m_owned.data()));
}

void CRoomProps::OnPropRecords(CPackage& package)
{
    const int32_t count = TakeCount(package, kPropRecordBytes);
    for (int32_t i = 0; i < count; ++i) {
        stPropRecord record;
        ReadPropRecord(package, record);
        // Records are appended, so a further package adds to those already stored. Each is stored
        // only after it was read completely.
        m_records.push_back(record);
    }
}

std::unique_ptr<CPackage> CRoomProps::OnPropGain(CPackage& package, const int32_t* practiceCoins,
                                                 stPropBalances* balances)
{
    auto toGame = std::make_unique<CPackage>(RPK_PROP_GAIN, kCapacity);
    const uint8_t result = TakeByte(package);
    toGame->WriteByte(result);
    // Any other result carries no gain: the game client gets the result byte alone, and the list
    // and balances stay unchanged.
    if (result != 0 && result != 1)
        return toGame;
    stPropBalances received;
    received.nGameCoin = TakeInt(package);
    received.nSecondBalance = TakeInt(package);
    const int32_t count = TakeCount(package, kPropGainBytes);
    // Only the game client's copy gets the practice coins; the balances returned to the caller
    // keep the server's figure.
    toGame->WriteInt(practiceCoins ? *practiceCoins : received.nGameCoin).WriteInt(received.nSecondBalance);
    toGame->WriteInt(count);
    for (int32_t i = 0; i < count; ++i) {
        stPropGain gain;
        ReadPropGain(package, gain);
        WritePropGain(*toGame, gain);
        AddOwnedProp(gain.prop);
    }
    // Set after the last entry, so a package that ends early leaves the caller's balances alone,
    // although props already read stay added.
    if (balances)
        *balances = received;
    return toGame;
}

std::unique_ptr<CPackage> CRoomProps::OnPropAdd(CPackage& package, bool forGame)
{
    // The flag picks one of two effects: entries are either copied into a package for the game
    // client or added to the own list, never both.
    auto toGame = forGame ? std::make_unique<CPackage>(RPK_PROP_ADD, kCapacity) : nullptr;
    const int32_t count = TakeCount(package, kOwnedPropBytes);
    if (toGame)
        toGame->WriteInt(count);
    for (int32_t i = 0; i < count; ++i) {
        stOwnedProp prop;
        ReadOwnedProp(package, prop);
        if (toGame)
            WriteOwnedProp(*toGame, prop);
        else
            AddOwnedProp(prop);
    }
    return toGame;
}

std::unique_ptr<CPackage> CRoomProps::OnPropUseOnUsers(CPackage& package, uint32_t ownUserId)
{
    auto toGame = std::make_unique<CPackage>(RPK_PROP_USE_ON_USERS, kCapacity);
    const uint8_t result = TakeByte(package);
    toGame->WriteByte(result);
    if (result != 0)
        return toGame;
    std::string code;
    package.ReadString(code);
    const int32_t first = TakeInt(package);
    const int32_t second = TakeInt(package);
    const int32_t userId = TakeInt(package);
    const int32_t count = TakeCount(package, 4);
    // The two amounts are merged into one for the game client and for the own list: 2 and 3 become
    // 5.
    const int32_t used = Sum(first, second);
    toGame->WriteString(code).WriteInt(used).WriteInt(userId).WriteInt(count);
    for (int32_t i = 0; i < count; ++i)
        toGame->WriteInt(TakeInt(package));
    // Other users' uses are only passed on. This comes after all the target ids are read, so a
    // package cut short takes nothing from the list. If too few are held the list stays as it is,
    // and the game client's package is returned all the same.
    if (static_cast<uint32_t>(userId) == ownUserId)
        UseOwnedProp(PropOfCode(code, used));
    return toGame;
}

std::unique_ptr<CPackage> CRoomProps::OnPropRemove(CPackage& package, bool forGame)
{
    auto toGame = forGame ? std::make_unique<CPackage>(RPK_PROP_REMOVE, kCapacity) : nullptr;
    const int32_t count = TakeCount(package, kPropAmountBytes);
    if (toGame)
        toGame->WriteInt(count);
    // As in OnPropAdd, an entry is either copied or applied. An amount for a code that is not held
    // is skipped.
    for (int32_t i = 0; i < count; ++i) {
        std::string code;
        package.ReadString(code);
        const int32_t amount = TakeInt(package);
        if (toGame)
            toGame->WriteString(code).WriteInt(amount);
        else
            TakeAmount(code, amount);
    }
    return toGame;
}

void CRoomProps::OnPropUseResult(CPackage& package)
{
    if (TakeByte(package) != 0)
        return;
    // The value is not needed, but it has to be read to reach the count behind it.
    TakeInt(package);  // the server's and the game client's
    const int32_t count = TakeCount(package, kOwnedPropBytes);
    for (int32_t i = 0; i < count; ++i) {
        stOwnedProp prop;
        ReadOwnedProp(package, prop);
        // Only the code and count of the entry matter here; its other fields are read to get to
        // the next one.
        UseOwnedProp(prop);
    }
}

void CRoomProps::OnPropSpendResult(CPackage& package)
{
    if (TakeByte(package) != 0)
        return;
    const int32_t count = TakeCount(package, kPropAmountBytes);
    for (int32_t i = 0; i < count; ++i) {
        std::string code;
        package.ReadString(code);
        // These entries hold just a code and an amount, so PropOfCode wraps them in the form
        // UseOwnedProp expects.
        UseOwnedProp(PropOfCode(code, TakeInt(package)));
    }
}

void CRoomProps::OnPropGainResult(CPackage& package)
{
    const uint8_t result = TakeByte(package);
    if (result != 0 && result != 1)
        return;
    // Unlike in OnPropGain, no balances stand between the result and the count.
    const int32_t count = TakeCount(package, kPropGainBytes);
    for (int32_t i = 0; i < count; ++i) {
        stPropGain gain;
        ReadPropGain(package, gain);
        AddOwnedProp(gain.prop);
    }
}

void CRoomProps::OnPropList(CPackage& package)
{
    // Cleared before anything is read, so a package that fails leaves only the entries read up to
    // then, not the former list.
    m_owned.clear();
    const int32_t count = TakeCount(package, kOwnedPropBytes);
    for (int32_t i = 0; i < count; ++i) {
        stOwnedProp prop;
        ReadOwnedProp(package, prop);
        // Stored exactly as sent: entries with the same code are not merged, and an 'M' prop keeps
        // the count it came with.
        m_owned.push_back(prop);
    }
}

std::unique_ptr<CPackage> CRoomProps::BuildRecordsPackage() const
{
    auto records = std::make_unique<CPackage>(RPK_PROP_RECORDS, kCapacity);
    // Count first, then the entries, the layout OnPropRecords reads. With nothing stored the
    // package holds just a 0.
    records->WriteInt(static_cast<int32_t>(m_records.size()));
    for (const stPropRecord& record : m_records)
        WritePropRecord(*records, record);
    return records;
}

std::unique_ptr<CPackage> CRoomProps::BuildOwnedPackage() const
{
    auto owned = std::make_unique<CPackage>(RPK_PROP_LIST, kCapacity);
    // Uses the layout of OnPropList, with the counts as they stand after all changes so far.
    owned->WriteInt(static_cast<int32_t>(m_owned.size()));
    for (const stOwnedProp& prop : m_owned)
        WriteOwnedProp(*owned, prop);
    return owned;
}
