// Writes an upgrade package (a compound file) for the tests and the
// benchmark:
//
//   MakePackage OUT.pak ELEMENT=FILE ...
//   MakePackage OUT.pak @LIST
//
// ELEMENT is a path of storage names and a stream name separated by "/"
// (any other character, ".." and "*" included, is taken as it stands);
// the stream gets the bytes of FILE. Arguments are UTF-8 or the system's
// code page as Wine passes them; LIST holds one ELEMENT=FILE a line in
// UTF-8, for more elements than a command line holds.
#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

bool ReadFileBytes(const std::wstring& path, std::vector<char>& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char block[65536];
    size_t read;
    while ((read = fread(block, 1, sizeof(block), file)) > 0)
        bytes.insert(bytes.end(), block, block + read);
    fclose(file);
    return true;
}

// Storages made so far, by their path, so that several streams share them.
class CStorageTree
{
public:
    explicit CStorageTree(IStorage* root) { m_storages[L""] = root; }

    IStorage* StorageOf(const std::wstring& path)
    {
        auto found = m_storages.find(path);
        if (found != m_storages.end())
            return found->second.Get();
        const size_t slash = path.rfind(L'/');
        IStorage* parent = StorageOf(slash == std::wstring::npos ? L"" : path.substr(0, slash));
        if (!parent)
            return nullptr;
        const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
        ComPtr<IStorage> storage;
        if (FAILED(parent->CreateStorage(name.c_str(), kCreateMode, 0, 0, &storage)))
            return nullptr;
        m_storages[path] = storage;
        return storage.Get();
    }

private:
    std::map<std::wstring, ComPtr<IStorage>> m_storages;
};

// The ELEMENT=FILE lines of a list file.
bool ReadListFile(const std::wstring& path, std::vector<std::wstring>& arguments)
{
    std::vector<char> bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    std::string line;
    bytes.push_back('\n');
    for (char c : bytes) {
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        if (line.empty())
            continue;
        std::wstring wide(line.size(), L'\0');
        wide.resize(MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &wide[0],
                                        static_cast<int>(wide.size())));
        arguments.push_back(wide);
        line.clear();
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: MakePackage OUT.pak ELEMENT=FILE ...\n");
        return 2;
    }
    CoInitialize(nullptr);
    int status = 0;
    {
        ComPtr<IStorage> root;
        if (FAILED(StgCreateDocfile(argv[1], kCreateMode, 0, &root))) {
            fwprintf(stderr, L"MakePackage: cannot create %ls\n", argv[1]);
            return 1;
        }
        CStorageTree tree(root.Get());
        std::vector<std::wstring> arguments;
        for (int i = 2; i < argc && status == 0; ++i) {
            if (argv[i][0] != L'@')
                arguments.push_back(argv[i]);
            else if (!ReadListFile(argv[i] + 1, arguments))
                status = 1;
        }
        for (size_t i = 0; i < arguments.size() && status == 0; ++i) {
            const std::wstring& argument = arguments[i];
            const size_t equals = argument.find(L'=');
            const std::wstring element = argument.substr(0, equals);
            std::vector<char> bytes;
            if (equals == std::wstring::npos || !ReadFileBytes(argument.substr(equals + 1), bytes)) {
                fwprintf(stderr, L"MakePackage: cannot read %ls\n", argument.c_str());
                status = 1;
                break;
            }
            const size_t slash = element.rfind(L'/');
            IStorage* storage = tree.StorageOf(slash == std::wstring::npos ? L"" : element.substr(0, slash));
            const std::wstring name = slash == std::wstring::npos ? element : element.substr(slash + 1);
            ComPtr<IStream> stream;
            ULONG written = 0;
            if (!storage || FAILED(storage->CreateStream(name.c_str(), kCreateMode, 0, 0, &stream)) ||
                (!bytes.empty() &&
                 (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) ||
                  written != bytes.size()))) {
                fwprintf(stderr, L"MakePackage: cannot write %ls\n", element.c_str());
                status = 1;
            }
        }
        if (status == 0 && FAILED(root->Commit(STGC_DEFAULT)))
            status = 1;
    }
    CoUninitialize();
    return status;
}
