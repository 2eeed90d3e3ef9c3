// The portal's web bases as the lobby's SceneConfig.xml lists them.
#pragma once

#include <string>
#include <vector>

// The config attribute of every element under SceneConfig/weburls, in
// document order; empty when the file cannot be read.
std::vector<std::string> ReadSceneWebBases(const std::string& sceneConfigPath);
