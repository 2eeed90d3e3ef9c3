// Finds the web page, if any, that hosts the control through its site.
#pragma once

#include <unknwn.h>

#include <string>

enum class enHostKind
{
    NoSite,       // nothing hosts the control: a program created it
    ScriptEngine, // a script engine's site that leads to no page: a local script host
    WebPage,      // an HTML document or a browser
    HiddenPage,   // a document container that shows no page, or a site of no known kind
};

struct stHostingPage
{
    enHostKind kind = enHostKind::NoSite;
    std::string url; // the page's address; empty when the page hides it
};

// Script engines hand the objects they create a site that offers only
// services; browsers answer those with the document or the browser, and
// containers that embed the control give a client site with the document as
// its container.
stHostingPage FindHostingPage(IUnknown* site);
