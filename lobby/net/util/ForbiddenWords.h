// The chat filter: whether a text holds a word of the program's built-in
// forbidden-word list (resource 166 of type "Other").
#pragma once

// Fills the process-wide list from the program's resource; the list stays
// empty when the resource is missing.
void LoadForbiddenWords();

// 1 when the text holds no forbidden word, 0 when it holds one (ASCII case
// ignored). The first call loads the list, once.
int IsTextAllowed(const char* text);
