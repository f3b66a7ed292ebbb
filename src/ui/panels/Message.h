#pragma once

#include "foundation/core/Singleton.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>

namespace engine {
class CanvasGroup;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// The toast: a line of text that fades in, stays a while and fades out. One at a time, in the order
/// asked for; a panel's fade-in waits while one is shown. It counts as shown exactly while its object
/// is active. Starts hidden ("onPrepareAwake").
class Message : public Singleton<Message> {
public:
    /// Seconds of the toast's fade in and out.
    static constexpr float fadeTime = 0.25f;
    static constexpr float defaultShowTime = 1.5f;

    /// Shows `msg` for `showTime` seconds of game time (a routine on the UI manager). With
    /// `showTime` 0 or less it stays until something hides its object.
    void show(const std::string& msg, float showTime);
    /// For 1.5 s; the form that scene data binds to a button.
    void show(const std::string& msg) { show(msg, defaultShowTime); }
    void showAndLog(const std::string& msg, const engine::Instance* context, float showTime = defaultShowTime);
    void showMsgs(std::initializer_list<std::string> msgs);
    void showMsgs(float showTime, std::initializer_list<std::string> msgs);
    engine::Routine showE(std::string msg, float showTime = defaultShowTime);
    bool shown() const;
    /// The toast on the component's object, else on its child "message", else on its parent's child
    /// "message", else a new one added to its object.
    static Message* get(engine::Component* c);

    void onPrepareAwake();

    static void reflect(engine::Type<Message>& type);

private:
    engine::CanvasGroup* group();
    engine::Routine fadeTo(float target);

    std::deque<uint64_t> waiting_; ///< Tickets of the toasts asked for and not shown yet, oldest first.
    uint64_t nextTicket_ = 0;
};

} // namespace Quel::UI
