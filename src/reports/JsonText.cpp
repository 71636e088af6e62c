/*
 * Turns text and doubles into JSON tokens, for callers that build their objects by joining
 * strings.
 */
#include "reports/JsonText.h"

#include "core/NumberText.h"

#include <cmath>

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // A plain char may be signed, and a UTF-8 byte above 0x7F would then compare below 0x20
        // and be escaped; as unsigned it passes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    return std::isfinite(value) ? ShortestText(value) : "null";
}
