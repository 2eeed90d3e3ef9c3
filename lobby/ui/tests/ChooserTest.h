// Resource ids of the chooser and small-dialog tests.
#pragma once

#define IDD_CHOOSER_HOST 211
#define IDD_CHOOSER_MAIN 212

#define IDC_CHOOSER_FLAT 1201
#define IDC_CHOOSER_COLOUR 1202
#define IDC_CHOOSER_IMAGE 1203
