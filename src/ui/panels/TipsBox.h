#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/data/CSVFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quel::UI {

/// A one-line tip by key, shown for a few seconds of real time (so also while the game is paused).
/// The tips come from "tips.txt" beside the data folder, each with the number of times it may still
/// show in this run. Lives under the UI root, with a canvas group and a child "text".
class TipsBox : public Singleton<TipsBox> {
public:
    struct TipsInfo {
        std::string key;
        std::string text;
        int count = 1; ///< Showings left in this run: 0 none, negative without limit.
    };

    static constexpr float fadeTime = 0.25f; ///< Seconds of each fade.

    std::vector<TipsInfo> tipsInfos; ///< In file order.
    float time = 2.0f;               ///< Seconds of real time a tip stays fully visible.

    /// Shows the tip of `key`, cutting off one still showing; nothing while disabled or without a tip.
    void show(const std::string& key);
    /// The first tip of that key with showings left (one used), else none.
    std::optional<std::string> getTips(std::string_view key);
    void onPrepareAwake();

    static void reflect(engine::Type<TipsBox>& type);

private:
    engine::Routine showE();
    void setAlpha(float a);
};

/// Reads "tips.txt" into the tips box: each import replaces every tip; a count that is no integer
/// stops the import there with an error and keeps the tips read before it.
class TipsBoxDateCSVFile : public CSVFile {
public:
    static constexpr std::string_view fileName = "tips.txt";

    /// The data folder's sibling "data" folder.
    std::string filePath() const override;

    static void reflect(engine::Type<TipsBoxDateCSVFile>& type);

protected:
    void onImportState(State s) override;
    void readLine(const std::vector<std::string>& items) override;

private:
    bool stopped_ = false; ///< A bad line ended this import.
};

/// Shows a tip when the button on its object is clicked or its toggle turns on.
class TipsBoxHandler : public engine::Script {
public:
    std::string key; ///< Default the text of the child "text", else the object's name.

    void onClick();

    static void reflect(engine::Type<TipsBoxHandler>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    Ref<engine::Component> control_;
    int listener_ = -1;
};

} // namespace Quel::UI
