// The COM server's registry script: a tree of keys with a default value,
// named string values and a removal rule for unregistration. The text
// resembles the usual .rgs form:
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {guid} = s 'Name'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// Only string values exist; '' inside a quoted text is one quote; %NAME%
// is replaced by a variable and %% by a percent sign. No windows.h.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class enKeyRemoval
{
    Normal,      // removed on unregistration when no subkey is left
    NoRemove,    // never removed; its subkeys are processed
    ForceRemove, // removed with everything below it, also before registration
};

struct stScriptKey
{
    std::string name;
    enKeyRemoval removal = enKeyRemoval::Normal;
    std::optional<std::string> defaultValue;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<stScriptKey> subkeys;
};

struct stRegistryScript
{
    std::vector<stScriptKey> roots; // names as written: HKCR, HKLM, ...
};

// Parses the script with its variables substituted; on failure gives nothing
// and describes the first fault in *error.
std::optional<stRegistryScript> ParseRegistryScript(std::string_view text,
                                                    const std::map<std::string, std::string>& variables,
                                                    std::string* error = nullptr);
