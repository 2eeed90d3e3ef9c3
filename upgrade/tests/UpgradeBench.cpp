// Times the agent's extraction and application of upgrade cabinets:
//
//   UpgradeBench WORK_FOLDER DESTINATION CABINET...
//
// Each cabinet is unpacked into WORK_FOLDER with the system's cabinet
// decompressor, then its package (the cabinet's name with ".pak") is
// installed into DESTINATION as the agent does: staged beside it, then
// moved into place. Prints the milliseconds of
// the whole run; exit status 1 when a step fails.
#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>

#include "CabExtractor.h"
#include "net/util/LobbyText.h"
#include "PackageInstall.h"
#include "PackageStorage.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: UpgradeBench WORK_FOLDER DESTINATION CABINET...\n");
        return 2;
    }
    CoInitialize(nullptr);
    const std::string work = std::string(argv[1]) + "\\";
    const std::wstring destination = WideFromLobby(argv[2]);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int status = 0;
    double extracting = 0;
    for (int i = 3; i < argc && status == 0; ++i) {
        const std::string cabinet = argv[i];
        std::string name = cabinet.substr(cabinet.find_last_of('\\') + 1);
        name = name.substr(0, name.rfind('.')) + ".pak";
        CCabExtractor extractor;
        CCabExtractor::SetDestination(work);
        Microsoft::WRL::ComPtr<IStorage> package;
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        const BOOL extracted = extractor.Extract(cabinet);
        QueryPerformanceCounter(&after);
        extracting += (after.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart;
        if (!extracted ||
            FAILED(OpenPackageFile(WideFromLobby(work + name), &package)) ||
            !InstallPackage(package.Get(), destination, L"")) {
            std::fprintf(stderr, "UpgradeBench: %s failed\n", cabinet.c_str());
            status = 1;
        }
    }
    QueryPerformanceCounter(&end);
    std::printf("extraction %.1f ms\n", extracting);
    std::printf("%.1f\n", (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    CoUninitialize();
    return status;
}
