// The engine's non-fatal message to the user: widgets, packs, databases and
// the singletons report with it and go on.
#pragma once

// Formats the text (at most 1023 characters) and shows it in a box without
// owner, captioned "错误！！！", with the error icon and OK; returns the
// box's answer when the user has closed it.
int ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
