// Finds the web page, if any, that hosts the control through its site.
#pragma once

#include <unknwn.h>

#include <string>

struct stHostingPage
{
    bool isWebPage = false; // the site belongs to an HTML document or a browser
    std::string url;        // its address; empty when the page hides it
};

stHostingPage FindHostingPage(IUnknown* site);
