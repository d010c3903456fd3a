// The exception thrown by every library for input and engine errors; the user interface shows its message.
#pragma once

#include <exception>
#include <string>

#include "tools/kvsText.h"

struct kyException : std::exception {
    std::string message; // UTF-8, at most kMessageChars code points

    kyException() = default;
    explicit kyException(std::string_view text) : message(cut_text(text, kMessageChars)) {}
    const char* what() const noexcept override { return message.c_str(); }
};
