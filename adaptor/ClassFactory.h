// The class object of WebStart. It lives as long as the library; every
// reference to it holds the module, like a server lock.
#pragma once

#include <unknwn.h>

IClassFactory* WebStartClassFactory();
