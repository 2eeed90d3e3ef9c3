// Drives the table and index classes from the command line, so that the
// interoperability checks can hand our files to other dBase programs and
// theirs to us. Files are named relative to the current folder.
//
//   DbfTool dump TABLE                     every record: flag|field|field...
//   DbfTool order TABLE INDEX FIELD        record numbers in index order, then
//                                          "missing KEY" for keys Seek misses
//   DbfTool insert TABLE INDEX FIELD KEY... appends records and index keys
//   DbfTool append TABLE < FIELD=VALUE lines  appends one record (texts come
//                                          on standard input, where their
//                                          code page 936 bytes pass unchanged)
//   DbfTool set TABLE RECORD < FIELD=VALUE lines  writes into a record
//   DbfTool race TABLE FIELD TAG COUNT     appends COUNT records TAG0, TAG1...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/UserMessage.h"
#include "Pack/Dbf.h"
#include "Pack/FileShare.h"
#include "Pack/Idx.h"

namespace {

int PrintBox(void*, const char* text, const char*, unsigned)
{
    std::fprintf(stderr, "box: %s\n", text);
    return engine::kAnswerOk;
}

std::string Trimmed(const char* text)
{
    std::string s(text);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The field's text without its trailing blanks, read into a buffer of the
// field's own length.
bool ReadTrimmed(DBF& table, const char* field, std::string& text)
{
    const DBFFIELD* f = table.Field(table.FieldNo(field));
    std::vector<char> buffer(f ? f->nLength + 1 : 1);
    if (!table.Read(buffer.data(), field))
        return false;
    text = Trimmed(buffer.data());
    return true;
}

// The deletion flag of record r as stored: the flag byte is not a field,
// so it is read from the file at the record's place, whatever the fields'
// types. '?' when it cannot be read.
char DeletionFlag(const char* tableName, long r)
{
    char path[engine::kMaxTableFileName + 1];
    if (!engine::MakeTableFileName(tableName, ".dbf", path))
        return '?';
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return '?';
    unsigned char header[12];
    int flag = EOF;
    if (std::fread(header, 1, sizeof header, file) == sizeof header)
    {
        const long headerLength = header[8] | header[9] << 8;
        const long recordLength = header[10] | header[11] << 8;
        if (std::fseek(file, headerLength + r * recordLength, SEEK_SET) == 0)
            flag = std::fgetc(file);
    }
    std::fclose(file);
    return flag == EOF ? '?' : static_cast<char>(flag);
}

int Dump(const char* tableName, DBF& table)
{
    const long count = table.RecCount();
    for (long r = 0; r < count; ++r)
    {
        table.GoTop();
        table.Skip(r);
        std::string line;
        for (int f = 0; f < table.FieldCount(); ++f)
        {
            std::string text;
            if (!ReadTrimmed(table, table.Field(f)->szName, text))
                return 1;
            line += '|' + text;
        }
        std::printf("%c%s\n", DeletionFlag(tableName, r) == '*' ? '*' : ' ', line.c_str());
    }
    return 0;
}

int Order(const char* tableName, DBF& table, IDX& index, const char* field)
{
    // The keys in record order, read through a second handle without index.
    std::vector<std::string> keys;
    DBF plain(tableName, 0);
    for (long r = 0; r < plain.RecCount(); ++r)
    {
        std::string text;
        plain.GoTop();
        plain.Skip(r);
        if (!ReadTrimmed(plain, field, text))
            return 1;
        keys.push_back(text);
    }
    if (!table.SetOrderTo(&index, field))
        return 1;
    for (bool more = table.GoTop(); more; more = table.Skip(1))
        std::printf("%ld\n", table.RecNo());
    int missing = 0;
    for (const std::string& key : keys)
    {
        std::string found;
        if (!table.Seek(key.c_str()) || !ReadTrimmed(table, field, found) || found != key)
        {
            std::printf("missing %s\n", key.c_str());
            ++missing;
        }
    }
    return missing ? 1 : 0;
}

bool AppendValue(DBF& table, const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string field = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const DBFFIELD* f = table.Field(table.FieldNo(field.c_str()));
    if (!f)
        return false;
    switch (f->cType)
    {
    case 'N':
    case 'F': return table.Write(field.c_str(), std::stod(value));
    case 'L': return table.Write(field.c_str(), value == "T");
    default: return table.Write(field.c_str(), value.c_str());
    }
}

// Writes the FIELD=VALUE lines of standard input into the current record.
int WriteValues(DBF& table)
{
    char line[1024];
    while (std::fgets(line, sizeof line, stdin))
    {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] && !AppendValue(table, line))
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    engine::SetMessageBoxHandler(PrintBox);
    if (argc < 3)
        return 2;
    const std::string command = argv[1];
    DBF table(argv[2], 0);
    if (!table.IsOpen())
        return 1;
    if (command == "dump")
        return Dump(argv[2], table);
    if (command == "append")
    {
        if (!table.AppendBlank())
            return 1;
        return WriteValues(table);
    }
    if (command == "set" && argc == 4)
    {
        if (!table.GoTop() || !table.Skip(std::atol(argv[3])))
            return 1;
        return WriteValues(table);
    }
    if (command == "race" && argc == 6)
    {
        for (int i = 0; i < std::atoi(argv[5]); ++i)
            if (!table.AppendBlank() || !table.Write(argv[3], (argv[4] + std::to_string(i)).c_str()))
                return 1;
        return 0;
    }
    if (argc < 5)
        return 2;
    IDX index(argv[3], 0);
    if (!index.IsOpen())
        return 1;
    if (command == "order")
        return Order(argv[2], table, index, argv[4]);
    if (command == "insert")
    {
        if (!table.SetOrderTo(&index, argv[4]))
            return 1;
        for (int i = 5; i < argc; ++i)
            if (!table.AppendBlank() || !table.Write(argv[4], argv[i]) || !table.IdxInsert())
                return 1;
        return 0;
    }
    return 2;
}
