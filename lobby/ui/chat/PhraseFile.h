// The user's quick-chat phrases in config\phrase.xml (root PharseConfig, one
// PharseItem per phrase, stored in reverse order) and the phrase table of
// the scene skin, numbered 1 to N in file order while read. The file ships
// with the program: these operations never create it.
#pragma once

#include <map>
#include <string>

class CSkinConfig;

enum { PHRASE_SLOTS = 20 };

// Empties the skin's phrase table and reads the file into it. FALSE when the
// file does not load or has no PharseConfig root; no message.
bool LoadPhrases(CSkinConfig& skin, const std::string& path);

// Removes up to twenty phrases from the file and saves it. FALSE, after a
// message, when the file cannot be read or written.
bool ClearPhraseFile(const std::string& path);

// Empties the skin's phrase table, appends the non-empty texts to the file
// from the last position to the first and saves it; each written text goes
// into the table under its position. Meant to follow ClearPhraseFile: the
// items already in the file stay. FALSE when the file cannot be read or
// written.
bool SavePhrases(CSkinConfig& skin, const std::string& path, const std::string (&texts)[PHRASE_SLOTS]);

// Clears the read-only attribute of an existing file, keeping the others.
void ClearReadOnlyAttribute(const std::string& path);
