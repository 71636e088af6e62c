// Readable forms of token strings and programs for the formula tests: items
// separated by blanks, code bytes in upper-case hexadecimal, "$" items by
// their shortest exact decimal form, the end marker left out.
#pragma once

#include "formula/Formula.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace formula_test {

inline std::string ByteText(unsigned char c) {
    if (c >= 0x80) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", c);
        return hex;
    }
    return std::string(1, static_cast<char>(c));
}

// A token string byte by byte.
inline std::string TokenText(std::string_view tokens) {
    std::string text;
    for (const char c : tokens) {
        if (!text.empty()) text += ' ';
        text += ByteText(static_cast<unsigned char>(c));
    }
    return text;
}

// A program item by item up to its end marker.
inline std::string ProgramText(const TFormulaProgram& program) {
    std::string text;
    for (const TFormulaItem& item : program) {
        if (item.Tag == '%') break;
        if (!text.empty()) text += ' ';
        if (item.Tag == '$') {
            char number[32];
            const auto res = std::to_chars(number, number + sizeof number, item.Value);
            text.append(number, res.ptr);
        } else {
            text += ByteText(item.Tag);
        }
    }
    return text;
}

} // namespace formula_test
