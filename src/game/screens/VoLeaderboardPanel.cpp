/*
 * Fills the leaderboard screen from a score file that is opened on demand. Code that needs the
 * file goes through board(), which constructs and reads it on the first call, while the const
 * getters only report what has already been loaded. When the panel becomes visible, rebuildRows()
 * throws away the old rows and copies the template once per stored score. Adding a score touches
 * only the board, so rows already on screen change at the next showing.
 */
#include "game/screens/VoLeaderboardPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Folders.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityEx.h"
#include "game/screens/Screens.h"

REGISTER_TYPE(VoLeaderboardPanel);

namespace {
// The row's text at `path`; a row template without it is the scene checker's report.
void show(engine::Object& row, std::string_view path, const std::string& text)
{
    engine::Object* o = row.find(path);
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) {
        t->setText(text);
    }
}
} // namespace

void VoLeaderboardPanel::reflect(engine::Type<VoLeaderboardPanel>& type)
{
    type.base<Quel::Singleton<VoLeaderboardPanel>>()
        .field("template", &VoLeaderboardPanel::template_)
        .property("scores", &VoLeaderboardPanel::scores)
        .property("path", &VoLeaderboardPanel::path)
        .method("onViewLoadComplete", &VoLeaderboardPanel::onViewLoadComplete)
        .method("onPanelVisible", &VoLeaderboardPanel::onPanelVisible)
        .method("addScore", &VoLeaderboardPanel::addScore)
        .method("on_exit", &VoLeaderboardPanel::on_exit);
}

void VoLeaderboardPanel::awake()
{
    Singleton::awake();
    board();
}

// The persistent-data folder can be changed before the game starts (the runner's home), so the
// board takes its path at first use.
Leaderboard& VoLeaderboardPanel::board()
{
    // The optional is empty until the first call, so the file is read once and later calls return
    // the same object.
    if (!board_) {
        board_.emplace(engine::Folders::persistentDataPath() + "/" + Leaderboard::kFileName);
        board_->read();
    }
    return *board_;
}

std::vector<VoLeaderboardPanel::ScoreInfo> VoLeaderboardPanel::scores() const
{
    // Being const, this cannot open the board; before the first board() call it gives an empty
    // list instead of reading the file.
    return board_ ? board_->scores() : std::vector<ScoreInfo>{};
}

std::string VoLeaderboardPanel::path() const
{
    return board_ ? board_->path() : std::string{};
}

// Read at creation already; the view's loading changes nothing.
void VoLeaderboardPanel::onViewLoadComplete()
{
    board();
}

void VoLeaderboardPanel::onPanelVisible(bool v)
{
    if (v) {
        rebuildRows();
    }
}

void VoLeaderboardPanel::addScore(std::string name, int score)
{
    board().addScore(name, score);
}

void VoLeaderboardPanel::rebuildRows()
{
    engine::RectTransform* view = this->view();
    engine::Object* center = view ? view->object().find("window/center") : nullptr;
    // Checked before anything is destroyed, so a wrongly wired view keeps the rows it has.
    if (!center || !template_) {
        engine::Log::error("window/center or template == null", this);
        return;
    }
    for (engine::Object* old : center->children()) {
        Quel::EntityEx::destroy(old);
    }
    for (const ScoreInfo& entry : board().scores()) {
        // The template stays inactive; each copy is switched on.
        engine::Object* row = Quel::EntityEx::instantiate(template_.get(), &center->transform(), false, true);
        // A copy that could not be made is skipped, and the remaining scores still get their rows.
        if (row) {
            show(*row, "name", entry.name);
            show(*row, "score", std::to_string(entry.score));
        }
    }
}

engine::Routine VoLeaderboardPanel::on_exit(engine::Button*)
{
    // Out() is awaited first, so the menu starts to come in only once this screen has gone.
    co_await Out();
    if (Quel::UI::UIPanel* menu = gameScreen("VoMenuPanel")) {
        co_await menu->In();
    }
}
