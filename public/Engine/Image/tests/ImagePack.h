// A game whose pack holds the images the view manager loads: a private
// folder with the game database (SQLite, as the engine's second driver
// reads it), one pack file and the resources keeping it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/ViewManage.h"
#include "GameDatabase.h"
#include "ImageFixtures.h"
#include "Pack/DataBase.h"
#include "Pack/DbDriver.h"
#include "Pack/Res.h"
#include "TableFiles.h"

namespace fixture {

// A 4 by 2 packed image: a red pixel, a key gap, two blue; then a row of
// white. Each row ends with its row end, as the packer writes them.
inline std::vector<uint8_t> SmallPacked()
{
    return Words({4, 2, 0x1001, 0x7C00, 0x0001, 0x2002, 0x001F, 0x8000, 0x2004, 0x7FFF, 0x8000, 0xF000});
}

// Its transparency companion: blue channels 0, 10, 20, 31 in each row.
inline std::vector<uint8_t> SmallPackedAlpha()
{
    return Words({4, 2, 0x1004, 0, 10, 20, 31, 0x8000, 0x1004, 0, 10, 20, 31, 0x8000, 0xF000});
}

// 3 by 2: row 0 one run of two pixels at x 1, row 1 empty.
inline std::vector<uint8_t> SmallDle()
{
    std::vector<uint8_t> bytes = Words({3, 2, 12, 1, 2, 0x7C00, 0x03E0});
    bytes.insert(bytes.end(), {0, 16, 0xFE, 0xFE, 0xFF, 0xFF});
    return bytes;
}

class ImagePack
{
public:
    // extraRows: further statements for the game database (table rows).
    explicit ImagePack(std::map<std::string, std::vector<uint8_t>> resources, const std::string& extraRows = "")
    {
        engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
        std::filesystem::create_directories("game");
        std::filesystem::create_directories("hall\\data");
        std::string rows;
        std::ofstream pack("game\\images.pak", std::ios::binary);
        long at = 0;
        for (const auto& [id, bytes] : resources)
        {
            pack.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            rows += "INSERT INTO RESTABLE VALUES ('" + id + "', '\\images.pak', " + std::to_string(at) + ", " +
                    std::to_string(at + static_cast<long>(bytes.size())) + ");";
            at += static_cast<long>(bytes.size());
        }
        pack.close();
        CreateGameDatabase("game\\game.mdb", rows + extraRows);
        CreateGameDatabase("hall\\data\\Pack.mdb");
        m_pRes = std::make_unique<CRes>("game\\game.mdb", "hall\\");
    }
    ~ImagePack()
    {
        m_pRes.reset();
        AfxReleaseDataBase(nullptr);
    }
    CRes* Res() { return m_pRes.get(); }

private:
    std::unique_ptr<CRes> m_pRes;
};

// The standard resources of the tests.
inline std::map<std::string, std::vector<uint8_t>> StandardImages()
{
    return {
        {"IMG0", SmallPacked()},
        {"AMG0", SmallPackedAlpha()},
        {"BLUE", SmallPackedAlpha()},
        {"LONGNAME00X", SmallPacked()},
        {"NOALPHA", SmallPacked()},
        {"PSD1", ReadImageBytes(ImageFixture("rgb_rle.psd"))},
        {"PSD4", ReadImageBytes(ImageFixture("rgba_raw.psd"))},
        {"DLE1", SmallDle()},
        {"WIDE", Words({8001, 1, 0xF000})},
        {"FLAT", Words({1, 0, 0xF000})},
        {"CUTDLE", Words({3, 2, 9, 1})},
    };
}

}  // namespace fixture
