// What the upgrade agent's tests share: the fixtures that run_upgrade_tests.py
// made and serves, a component's registry record that is removed again, and
// small file helpers. Texts are lobby texts (code page 936).
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "gate/HeldFile.h"
#include "InstallPlan.h"
#include "net/util/FileUtil.h"

class CFolderGate;

// An environment variable set by run_upgrade_tests.py; empty when missing.
std::string TestEnvironment(const char* name);
// "http://127.0.0.1:PORT/".
std::string WebBase();
// The fixture folder, with a trailing backslash.
std::string FixtureFolder();
// The address of a component's upgrade list on the web base.
std::string ListUrl(const std::string& component);

// HKLM\SOFTWARE\Corvantis\LumoGame\<component>, deleted when the object
// ends (and when it begins, in case an earlier run was cut short).
class CTestRecord
{
public:
    explicit CTestRecord(const std::string& component);
    ~CTestRecord();
    CTestRecord(const CTestRecord&) = delete;
    CTestRecord& operator=(const CTestRecord&) = delete;

    void SetNumber(const char* name, DWORD value);
    void SetText(const char* name, const std::string& value);
    // -1 when the value is missing.
    long Number(const char* name) const;

private:
    void Delete();
    std::wstring m_key;
};

// The user's proxy setting as the system's Internet options keep it for
// WinHTTP (the connection settings' binary value): a named proxy list and
// its bypass list, for the object's length. What was there before is put
// back, also by the next object when a run was cut short.
class CUserProxySetting
{
public:
    CUserProxySetting(const std::string& proxy, const std::string& bypass);
    ~CUserProxySetting();
    CUserProxySetting(const CUserProxySetting&) = delete;
    CUserProxySetting& operator=(const CUserProxySetting&) = delete;

private:
    HKEY m_key = nullptr;
};

// A fresh, empty folder for a component's installation under the fixtures.
std::string FreshFolder(const std::string& name);
void RemoveTree(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// A new held file at the path, made through the gate, holding the
// source file's bytes: a fixture as the download would hold it.
CHeldFile HoldCopy(const std::string& source, const CFolderGate& gate, const std::string& path);
// Every file and folder below the folder: relative path to the file's
// bytes ("<folder>" for a folder). Two equal results mean nothing changed.
std::map<std::string, std::string> FolderContents(const std::string& folder);
// Writes an install's record as the agent does, for a start to find.
bool WriteInstallRecord(const std::string& path, const stInstallPlan& plan);
// Writes the files of a component that a hostile package must not touch:
// a1.txt to a6.txt, big.bin, and the folders zdata and sub with a file in
// each.
void WriteOldVersionFiles(const std::string& folder);
// A case of run_upgrade_tests.py's LINK_PATH_CASES: its folder, with a
// trailing backslash.
std::string LinkPathCase(const char* name);
// Every file and folder outside the case's component folder is still what
// it was (a failed expectation names the row).
void ExpectOutsideUntouched(const std::string& base, const std::string& row);
// True under Wine, whose platform gaps a few checks step around.
bool RunningUnderWine();
// The requests a web base (by default the fixtures' own) has recorded so
// far.
std::string RecordedRequests(const std::string& webBase = WebBase());
