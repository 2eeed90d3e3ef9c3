// A hall login that found no login server says why when SceneConfig.xml's
// web bases were refused by the suite's one address reader: nothing was
// asked of them, and the user sees which they were. No windows.h: built
// natively too.
#pragma once

#include <string>
#include <vector>

// The web bases whose configuration the reader refuses to ask for, in
// their order (each as SceneConfig.xml writes it).
std::vector<std::string> RefusedWebBases(const std::vector<std::string>& webBases);

// "没有读取到登录服务器配置", and below it a line "不接受的地址:<web base>"
// for each refused web base (the first few, each as a log shows it, without
// its user part, and cut to a line's length).
std::string NoLoginServerText(const std::vector<std::string>& refusedWebBases);
