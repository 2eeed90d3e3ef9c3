// The page the user information dialog shows the user's figure with: a
// local HTML file whose background is the figure style's picture on the
// portal. No Win32 here.
#pragma once

#include <string>

// webBase + "lumogame/lumogameshow/default_NN.gif", NN the style in two
// digits.
std::string FigureImageUrl(const std::string& webBase, int style);

// The file's text: six lines, each ending with a line feed.
std::string FigureShowPage(const std::string& imageUrl);
