/*
 * Turns received bytes into a JSON object and outgoing values into JSON text, with helpers to
 * print and compare strings from a peer. Content that parseContent() rejects and fields reported
 * through JsonIn::fail() both surface as DecodeError, so a caller has one type to catch. On the
 * way out, non-finite floats and invalid UTF-8 are replaced instead of stopping the message.
 */
#include "network/replication/MessageCodec.h"

#include <charconv>
#include <cstdio>

namespace Quel::Network {

namespace {

/// The length of the valid UTF-8 sequence at `s[i]`, or 0.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    // The high bits of the first byte give the length, its low bits start the code point, and each
    // further byte adds six bits. For e2 82 ac, n is 3 and cp goes from 0x2 to 0x82 to 0x20ac, the
    // euro sign.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    uint32_t cp;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xe0) == 0xc0) {
        n = 2;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        n = 3;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to s[i + n - 1]; a sequence cut off by the end of
    // the text counts as invalid.
    if (i + n > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xc0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (d & 0x3f);
    }
    // A longer form than needed is refused: c0 80 would decode to 0, which has a one-byte form.
    // Surrogates and values above 0x10ffff are no characters either.
    const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        return 0;
    }
    return n;
}

} // namespace

nlohmann::json parseContent(std::span<const uint8_t> content, bool hasContent)
{
    if (!hasContent) {
        throw DecodeError("content == null");
    }
    const char* begin = reinterpret_cast<const char*>(content.data());
    bool tooDeep = false;
    nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                         nlohmann::json&) {
        if (depth > kMaxJsonDepth) {
            // Returning false only drops the value and parsing goes on, so the flag is what gets
            // the whole message rejected afterwards.
            tooDeep = true;
            return false;
        }
        return true;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(begin, begin + content.size(), limit);
    } catch (const nlohmann::json::exception& e) {
        throw DecodeError(std::string("invalid json: ") + e.what());
    }
    if (tooDeep) {
        throw DecodeError("invalid json: nested deeper than " + std::to_string(kMaxJsonDepth));
    }
    // Valid JSON such as 5 or [1] is turned away here, so callers can look up keys at once.
    if (!j.is_object()) {
        throw DecodeError("invalid json: not an object");
    }
    return j;
}

std::string peerText(std::string_view text, std::size_t maxBytes)
{
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 32);
    std::size_t i = 0;
    // The limit is tested before each piece and a character is never split, so the text may pass
    // maxBytes by up to 3 bytes, before the closing note.
    while (i < text.size() && out.size() < maxBytes) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        // Control characters are escaped along with invalid bytes, so the result stays on one
        // line; byte 0x1b comes out as \x1b.
        if (n == 0 || c < 0x20 || c == 0x7f) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\r') {
                out += "\\r";
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
            // Only one byte is skipped, so a valid character right after a bad byte is still
            // recognised.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size()) {
        out += "...(" + std::to_string(text.size() - i) + " more bytes)";
    }
    return out;
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    // Every byte of the longer text is looked at whatever the shorter one holds.
    const std::size_t n = std::max(a.size(), b.size());
    // Missing bytes count as 0 below, so without this start value "a" would equal "a" followed by
    // a zero byte.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are gathered and not returned at the first one, so the number of rounds does
        // not tell where the texts part.
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

std::string JsonOut::text() const
{
    // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw; -1
    // keeps the output on one line.
    return json_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json JsonOut::floatJson(float value)
{
    if (!std::isfinite(value)) {
        return 0.0; // JSON has no such numbers; a receiver range-checks what it gets.
    }
    // Takes the shortest text that reads back as the same float and parses it as a double, so 0.1f
    // is sent as 0.1 and not as 0.10000000149011612.
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, value);
    double d = 0.0;
    std::from_chars(text, r.ptr, d);
    return d;
}

// Builds the message from both parts: key "hp" and wanted "a number" give invalid json: "hp" is
// not a number.
void JsonIn::fail(std::string_view key, std::string_view wanted)
{
    throw DecodeError("invalid json: \"" + std::string(key) + "\" is not " + std::string(wanted));
}

} // namespace Quel::Network
