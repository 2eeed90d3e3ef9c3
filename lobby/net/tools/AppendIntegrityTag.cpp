// Appends the integrity tag to a data file before it is put on the portal:
//   AppendIntegrityTag FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "net/codec/IntegrityTag.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: AppendIntegrityTag FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "AppendIntegrityTag: cannot open %s\n", argv[1]);
        return 1;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    std::ofstream out(argv[1], std::ios::binary | std::ios::app);
    out << MakeIntegrityTag(body.data(), body.size());
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "AppendIntegrityTag: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
