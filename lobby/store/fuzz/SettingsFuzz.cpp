// The values the personal settings and a component's registry record hold,
// and the recent and favourite game lists rebuilt from them. Rules: every
// value reads into its allowed set; listed versions newer than the
// installed one come out ascending; the game lists never hold an empty key,
// a key twice, a key in both lists or more than five recent games.
#include <algorithm>
#include <set>
#include <string>

#include "FuzzBytes.h"
#include "store/ComponentRules.h"
#include "store/GameLists.h"
#include "store/SettingRules.h"

namespace {

int32_t TakeInt(FuzzBytes& in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | in.Byte();
    return static_cast<int32_t>(value);
}

void CheckGameLists(const CGameLists& lists)
{
    FUZZ_CHECK(lists.Recent().size() <= CGameLists::MAX_RECENT);
    std::set<std::string> seen;
    for (const std::string& game : lists.All())
    {
        FUZZ_CHECK(!game.empty() && game == TrimGameKey(game));
        FUZZ_CHECK(seen.insert(game).second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);

    const int32_t stored = TakeInt(in);
    FUZZ_CHECK(ReadFlag(stored) == 0 || ReadFlag(stored) == 1);
    const int32_t show = ReadShowServer(stored);
    FUZZ_CHECK(show >= 0 && show <= 2);
    const uint32_t colour = ReadChatColour(stored);
    FUZZ_CHECK(colour == 0 || colour == static_cast<uint32_t>(stored));
    const int sensitivity = ClampVolumeSensitivity(stored);
    FUZZ_CHECK(ClampVolumeSensitivity(sensitivity) == sensitivity);

    const int32_t installed = TakeInt(in);
    CUpgradeVersions versions(installed, installed);
    for (size_t i = in.Upto(16); i > 0; --i)
        versions.Add(TakeInt(in));
    const std::vector<int32_t> newer = versions.Newer();
    FUZZ_CHECK(std::is_sorted(newer.begin(), newer.end()));
    for (int32_t version : newer)
        FUZZ_CHECK(version > installed && version <= versions.Latest());

    CGameLists lists;
    while (!in.Empty())
    {
        const uint8_t operation = in.Byte();
        const std::string game = in.Take(in.Upto(12));
        switch (operation % 5)
        {
        case 0: lists.AddRecent(game); break;
        case 1: lists.AddFavourite(game); break;
        case 2: lists.Remove(game); break;
        case 3: lists.SetLastRoom(game, static_cast<int32_t>(operation)); break;
        default:
            ReadUnsignedDecimal(game);
            if (IsPlainComponentName(game))
                FUZZ_CHECK(game.find(';') == std::string::npos && IsPlainFileName(game));
            break;
        }
        CheckGameLists(lists);
    }
    return 0;
}
