/*
 * Formats into a fixed buffer, where vsnprintf cuts longer text and still ends it with a zero; a
 * null format shows an empty message.
 */
#include "Engine/ErrorBox.h"

#include <cstdarg>
#include <cstdio>

#include "Engine/UserMessage.h"

int ErrorBox(const char* format, ...)
{
    char text[1024] = "";
    if (format) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
    }
    return engine::ShowMessageBox(nullptr, text, "错误！！！", engine::kBoxOk | engine::kBoxIconError);
}
