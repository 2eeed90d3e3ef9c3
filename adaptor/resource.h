// Resource ids of LumogameAdaptor.
#pragma once

#define IDS_PROJNAME 100
#define IDR_WEBSTART 102
