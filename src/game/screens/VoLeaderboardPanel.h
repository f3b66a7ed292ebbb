#pragma once

#include "game/screens/Leaderboard.h"
#include "ui/panels/BasePanel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Object;
template <class T>
class Type;
} // namespace engine

/// The leaderboard screen: the local top five as rows, one copy of `template` each, under the
/// view's "window/center". The stored board is read at creation, so an entry added before the screen
/// was ever shown joins the stored ones instead of replacing them.
class VoLeaderboardPanel : public Quel::UI::BasePanel<VoLeaderboardPanel> {
public:
    using ScoreInfo = Leaderboard::ScoreInfo;

    /// The row: an inactive object with the texts "name" and "score", kept outside "window/center"
    /// (whose children are destroyed at each show).
    Ref<engine::Object> template_;

    /// Best first, at most five.
    std::vector<ScoreInfo> scores() const;
    /// The file's full path.
    std::string path() const;

    void onViewLoadComplete();
    /// Shown: the rows are built anew.
    void onPanelVisible(bool v);
    void addScore(std::string name, int score);
    Routine on_exit(engine::Button* b);

    static void reflect(engine::Type<VoLeaderboardPanel>& type);

protected:
    void awake() override;

private:
    void rebuildRows();
    Leaderboard& board();

    std::optional<Leaderboard> board_;
};
