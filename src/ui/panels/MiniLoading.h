#pragma once

#include "foundation/core/Singleton.h"

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// The busy overlay: a small indicator with a line of text per job and an optional full-screen input
/// blocker, shown while at least one `Using` token is alive. Starts hidden ("onPrepareAwake").
class MiniLoading : public Singleton<MiniLoading> {
public:
    /// Seconds of the overlay's fade in and out.
    static constexpr float fadeTime = 0.25f;

    /// One job: registered with the overlay for its lifetime. Dispose it at the job's end, or let it
    /// go out of scope (a stopped routine's tokens go with its frame); it unregisters once.
    class Using {
    public:
        explicit Using(std::string text = {}, bool lockScreen = false);
        ~Using();
        Using(const Using&) = delete;
        Using& operator=(const Using&) = delete;

        std::string text;
        /// Whole percent with a percent sign, whatever the locale: 0.5 gives "50%".
        void setProgress(float value);
        const std::string& progressText() const { return _progress; }
        bool lockScreen() const { return lockScreen_; }
        /// Shows at the overlay's next refresh.
        void setLockScreen(bool on) { lockScreen_ = on; }
        void Dispose();
        std::string textForm() const;

    private:
        friend class MiniLoading;
        bool lockScreen_ = false;
        std::string _progress;
        engine::Ref<MiniLoading> overlay_;
        bool registered_ = false;
    };

    /// Registers (`v` true) or unregisters a token, then restarts the show routine.
    void visible(Using* u, bool v);
    /// Unregisters the first token whose text is `text`.
    void clear(const std::string& text);
    void setText(const std::string& value);
    void setLockScreen(bool on);
    std::string allText() const;
    bool allLockScreen() const;
    int count() const { return static_cast<int>(usings.size()); }
    /// A self-test: a screen-locking token whose progress runs from 0 to 100%.
    void test();

    void onPrepareAwake();

    static void reflect(engine::Type<MiniLoading>& type);

protected:
    void fixedUpdate() override;

private:
    engine::Routine showE();
    static engine::Routine testE();
    engine::CanvasGroup* group();

    std::vector<Using*> usings;
};

} // namespace Quel::UI
