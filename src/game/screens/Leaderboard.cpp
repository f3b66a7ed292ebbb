/*
 * Keeps a short, sorted score list in memory and mirrors it to a JSON file. Reading checks the
 * file as a whole, then record by record, and passes names and order through the same cleaning and
 * sorting that a new entry gets. Adding an entry cleans, sorts, cuts and then writes the full
 * list. A flag set by a failed read blocks later writes, so an unusable file that could not be
 * renamed survives.
 */
#include "game/screens/Leaderboard.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

// A record, so that the leaderboard screen's list reads as data.
REGISTER_TYPE(Leaderboard::ScoreInfo);

void Leaderboard::ScoreInfo::reflect(engine::Type<ScoreInfo>& type)
{
    type.field("name", &ScoreInfo::name).field("score", &ScoreInfo::score);
}

namespace {

using Json = nlohmann::ordered_json;

// The UTF-8 code points of `text`, each invalid byte read as U+FFFD.
std::vector<uint32_t> decode(std::string_view text)
{
    std::vector<uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // The length check comes before the loop, so a sequence cut off by the end of the text is
        // never read past it.
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The least code point each length may carry, indexed by length, which rejects overlong
        // forms: C0 80 decodes to 0, below 0x80, and so is invalid. Index 0 is not reached,
        // because ok is already false for length 0.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kLeast[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(ok ? cp : 0xFFFD);
        // After an invalid sequence only one byte is skipped, so a valid character right behind a
        // broken lead byte is still found. C0 80 therefore gives two U+FFFD.
        i += ok ? length : 1;
    }
    return out;
}

// Appends one code point as UTF-8, six bits to each continuation byte: U+00E9 becomes C3 A9. It
// does not check its input and relies on decode having replaced surrogates and values above
// 0x10FFFF.
void encode(uint32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isControl(uint32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

bool isBlank(uint32_t cp)
{
    return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B) || cp == 0xFEFF;
}

// Why the text is no leaderboard, or empty when it is one.
std::string parse(const std::string& text, Json& scores)
{
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before any other use.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        return "not valid JSON";
    }
    if (!doc.is_object()) {
        return "the root is no object";
    }
    auto it = doc.find("scores");
    if (it == doc.end() || !it->is_array()) {
        return "no \"scores\" list";
    }
    scores = std::move(*it);
    return {};
}

} // namespace

std::string Leaderboard::cleanName(std::string_view name)
{
    std::vector<uint32_t> cps = decode(name);
    // Control characters go before the blanks are trimmed, so that in "Ann" followed by a space
    // and a tab the space ends up last and is trimmed too.
    std::erase_if(cps, isControl);
    auto first = std::find_if_not(cps.begin(), cps.end(), isBlank);
    // The backward search stops at first, so a name of blanks alone leaves an empty range and
    // takes the default name.
    auto last = std::find_if_not(cps.rbegin(), std::make_reverse_iterator(first), isBlank).base();
    if (first >= last) {
        return kDefaultName;
    }
    // Counts code points, not bytes, so the cut cannot split a character.
    last = std::min(last, first + static_cast<std::ptrdiff_t>(kMaxNameLength));
    // A cut can leave a blank at the end.
    last = std::find_if_not(std::make_reverse_iterator(last), std::make_reverse_iterator(first), isBlank).base();
    std::string out;
    for (auto i = first; i != last; ++i) {
        encode(*i, out);
    }
    return out;
}

std::string Leaderboard::serialise(const std::vector<ScoreInfo>& scores)
{
    Json list = Json::array();
    for (const ScoreInfo& s : scores) {
        list.push_back(Json{{"name", s.name}, {"score", s.score}});
    }
    // Compact output. Invalid UTF-8 in a name is replaced here, since the library's default is to
    // throw, and callers may pass a list that never went through cleanName.
    return Json{{"scores", std::move(list)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Leaderboard::read()
{
    scores_.clear();
    // Each read decides afresh whether saving is allowed; the flag otherwise stays set for the
    // object's life.
    keepFile_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        return;
    }
    std::string why;
    Json list;
    // The size is checked before the text is loaded, so an oversized file is never pulled into
    // memory.
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec) {
        why = "its size cannot be read";
    } else if (size > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else if (std::optional<std::string> text = engine::files::readText(path_)) {
        why = parse(*text, list);
    } else {
        why = "it cannot be read";
    }
    if (!why.empty()) {
        const std::string aside = path_ + ".bad";
        // The rename replaces a .bad file left by an earlier failure, so just the latest one is
        // kept.
        std::filesystem::rename(path_, aside, ec);
        if (!ec) {
            engine::Log::error("Leaderboard file is unusable (" + why + "), kept as " + aside +
                               "; starting with an empty board path=" + path_);
        } else {
            keepFile_ = true;
            engine::Log::error("Leaderboard file is unusable (" + why +
                               ") and cannot be moved aside; starting with an empty board and not "
                               "saving path=" + path_);
        }
        return;
    }
    std::size_t dropped = 0;
    for (const Json& record : list) {
        const Json* name = record.is_object() && record.contains("name") ? &record["name"] : nullptr;
        const Json* score = record.is_object() && record.contains("score") ? &record["score"] : nullptr;
        // The range is tested on 64 bits before narrowing to int, so 2147483648 is dropped rather
        // than wrapped. A score written as 35.0 is dropped too, because the parser holds it as a
        // float.
        if (name && name->is_string() && score && score->is_number_integer() &&
            score->get<int64_t>() >= INT32_MIN && score->get<int64_t>() <= INT32_MAX) {
            scores_.push_back({cleanName(name->get<std::string>()), score->get<int>()});
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        engine::Log::warning("Leaderboard file has " + std::to_string(dropped) +
                             " records without a name and a whole score, left out path=" + path_);
    }
    normalise();
}

// Writes out whatever the list holds, so read() must have run first or the file's earlier entries
// are lost.
bool Leaderboard::addScore(std::string_view name, int score)
{
    scores_.push_back({cleanName(name), score});
    normalise();
    return write();
}

void Leaderboard::normalise()
{
    // Stability matters: addScore appends at the back, so among equal scores the newest stays
    // last. With 50, 40, 30, 20, 10 on the board, a new 10 sorts sixth and is cut.
    std::stable_sort(scores_.begin(), scores_.end(),
                     [](const ScoreInfo& a, const ScoreInfo& b) { return a.score > b.score; });
    if (scores_.size() > kMaxEntries) {
        scores_.resize(kMaxEntries);
    }
}

bool Leaderboard::write()
{
    if (keepFile_) {
        engine::Log::error("Leaderboard is not saved over a file that could not be moved aside path=" + path_);
        return false;
    }
    // The atomic write logs its own failure.
    return engine::files::writeTextAtomic(path_, serialise(scores_));
}
