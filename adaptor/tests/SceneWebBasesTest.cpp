/*
 * Writes small scene configurations into the temporary folder and checks which addresses
 * ReadSceneWebBases takes from them, in file order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "SceneWebBases.h"

namespace {

std::string WriteSceneConfig(const char* name, const std::string& content)
{
    const std::string path = testing::TempDir() + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller reads it.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

} // namespace

TEST(SceneWebBases, ListsConfigOfEveryWebUrlInOrder)
{
    const std::string path = WriteSceneConfig("AdaptorScene1.xml",
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
        "<SceneConfig>\n"
        "  <HOMEPAGE>http://www.portal.com/首页</HOMEPAGE>\n"
        "  <weburls>\n"
        "    <weburl isp=\"1\" config=\"http://tel.portal.com/\" download=\"x\"/>\n"
        "    <!-- backup -->\n"
        "    <other isp=\"2\" config=\"http://cnc.portal.com:8080/\"/>\n"
        "    <weburl isp=\"3\"/>\n"
        "  </weburls>\n"
        "  <defaultisp>1</defaultisp>\n"
        "</SceneConfig>\n");
    const std::vector<std::string> expected = {"http://tel.portal.com/", "http://cnc.portal.com:8080/"};
    // The config attribute decides, not the element's name: the entry named "other" is listed, the
    // weburl without config adds nothing, and the HOMEPAGE address is not taken.
    EXPECT_EQ(expected, ReadSceneWebBases(path));
    std::remove(path.c_str());
}

TEST(SceneWebBases, MissingOrOtherFilesGiveNone)
{
    EXPECT_TRUE(ReadSceneWebBases(testing::TempDir() + "AdaptorNoSuchScene.xml").empty());
    // In turn: an empty file, a root that is never closed, a root of another name, and a root
    // without weburls.
    for (const char* content : {"", "<SceneConfig>", "<CONFIG><weburls><weburl config=\"http://a/\"/></weburls></CONFIG>",
                                "<SceneConfig><defaultisp>1</defaultisp></SceneConfig>"}) {
        const std::string path = WriteSceneConfig("AdaptorScene2.xml", content);
        EXPECT_TRUE(ReadSceneWebBases(path).empty()) << content;
        std::remove(path.c_str());
    }
}
