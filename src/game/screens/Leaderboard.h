#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <class T>
class Type;
} // namespace engine

/// The local top five: the list in memory and its file, `{"scores":[{"name":"Ann","score":35},...]}`
/// in compact UTF-8 JSON, best first. Whatever the file holds is read as the rules have it (records
/// without a text name and a whole-number score dropped, names cleaned, sorted, five kept), so a
/// hand-edited file cannot leave the board out of order or too long. A file that is no leaderboard is
/// logged and moved aside as "scoreInfos.json.bad" rather than written over. Ties keep the older entry
/// first, so a new score tied at fifth place drops out.
class Leaderboard {
public:
    struct ScoreInfo {
        std::string name;
        int score = 0;
        friend bool operator==(const ScoreInfo&, const ScoreInfo&) = default;
        static void reflect(engine::Type<ScoreInfo>& type);
    };

    static constexpr std::size_t kMaxEntries = 5;
    /// Names are cut to this many code points, so a row never overflows.
    static constexpr std::size_t kMaxNameLength = 16;
    /// A file larger than this is no leaderboard of ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr const char* kFileName = "scoreInfos.json";
    static constexpr const char* kDefaultName = "player";

    /// `path` is the file's full path; nothing is read yet.
    explicit Leaderboard(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    const std::vector<ScoreInfo>& scores() const { return scores_; }

    /// Replaces the list by the file's; no file gives the empty list.
    void read();
    /// Adds one entry and rewrites the file whole. False, logged, when the file could not be written
    /// (the list in memory holds the entry all the same).
    bool addScore(std::string_view name, int score);

    /// A name as the board shows and stores it: valid UTF-8, no control characters, no blanks at
    /// either end, at most `kMaxNameLength` code points; "player" when nothing is left.
    static std::string cleanName(std::string_view name);
    /// The file's text for a list.
    static std::string serialise(const std::vector<ScoreInfo>& scores);

private:
    void normalise();
    bool write();

    std::string path_;
    std::vector<ScoreInfo> scores_;
    /// Set when a bad file could not be moved aside: it is then never written over.
    bool keepFile_ = false;
};
