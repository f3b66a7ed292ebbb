/*
 * Passes SDL events to Dear ImGui and draws the registered console entries as widgets. The take
 * method should see an event before the game does: it handles the opening key and the finger count
 * even while the console is closed, and passes other events to ImGui only while it is open and its
 * back ends run. The open flag belongs to DebugConsole, so other code can change it too, but the
 * ImGui context is created only by a toggle that opens the console.
 */
#include "engine/platform/ConsoleWindow.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/platform/DebugConsole.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace engine {

namespace {

constexpr SDL_Keycode kConsoleKey = SDLK_F1;
constexpr int kConsoleFingers = 3;

bool isPointerEvent(Uint32 type)
{
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERMOTION ||
           type == SDL_FINGERUP;
}

bool isKeyboardEvent(Uint32 type)
{
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT;
}

// One entry's widget. The game's callbacks are guarded one by one, so a throwing entry never leaves
// ImGui's stacks unbalanced.
void drawEntry(const ConsoleEntry& e)
{
    const Instance* owner = e.owner.get();
    const std::string where = "console entry " + e.name;
    // Names the owner and the entry for whatever the guard reports.
    const auto safely = [&](const auto& callback) { guarded(owner, where, callback); };
    // Scopes the widget's ImGui identity to the entry name, which is unique in the list; it must
    // be matched by the PopID at the end.
    ImGui::PushID(e.name.c_str());
    switch (e.kind) {
    case ConsoleEntryKind::Label: {
        std::string text;
        // Each getter fills a local that already has a default, so a missing or throwing getter
        // still leaves something to draw.
        safely([&] { text = e.text ? e.text() : std::string(); });
        // The text goes through "%s", so a percent sign in it is printed as it is.
        ImGui::Text("%s: %s", e.name.c_str(), text.c_str());
        break;
    }
    case ConsoleEntryKind::Button:
        // The widget call stands first in the condition; with the order swapped, an entry without
        // a callback would not be drawn.
        if (ImGui::Button(e.name.c_str()) && e.press) {
            safely([&] { e.press(); });
        }
        break;
    case ConsoleEntryKind::Toggle: {
        bool on = false;
        safely([&] { on = e.flag ? e.flag() : false; });
        if (ImGui::Checkbox(e.name.c_str(), &on) && e.setFlag) {
            safely([&] { e.setFlag(on); });
        }
        break;
    }
    case ConsoleEntryKind::Number: {
        float value = 0.0f;
        safely([&] { value = e.number ? e.number() : 0.0f; });
        if (ImGui::SliderFloat(e.name.c_str(), &value, e.min, e.max) && e.setNumber) {
            safely([&] { e.setNumber(value); });
        }
        break;
    }
    case ConsoleEntryKind::Choice: {
        int index = 0;
        safely([&] { index = e.choice ? e.choice() : 0; });
        // An index outside the list shows an empty preview instead of reading past the vector.
        const char* shown =
            index >= 0 && index < static_cast<int>(e.choices.size()) ? e.choices[index].c_str() : "";
        if (ImGui::BeginCombo(e.name.c_str(), shown)) {
            for (int i = 0; i < static_cast<int>(e.choices.size()); ++i) {
                if (ImGui::Selectable(e.choices[i].c_str(), i == index) && e.setChoice) {
                    safely([&] { e.setChoice(i); });
                }
            }
            // EndCombo belongs only to a BeginCombo that returned true.
            ImGui::EndCombo();
        }
        break;
    }
    }
    ImGui::PopID();
}

} // namespace

// Owns the ImGui context and its two back ends. The flags record which of them started, and gl is
// true only if sdl is.
struct ConsoleWindow::Gui {
    ImGuiContext* context = nullptr;
    bool sdl = false;
    bool gl = false;

    explicit Gui(SDL_Window* window)
    {
        IMGUI_CHECKVERSION();
        context = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr; // no imgui.ini beside the game
        ImGui::StyleColorsDark();
        // Needs the window's OpenGL context to be current on this thread.
        sdl = ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
        // The shader dialect of the context the window has: desktop GL 3.3 core, or GL ES 3.0.
        gl = sdl && ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es");
        if (!gl) {
            Log::error("The debug console cannot draw: ImGui's SDL or OpenGL back end did not start");
        }
    }
    ~Gui()
    {
        // Undone in reverse order; the context goes last because both back ends still use it while
        // shutting down.
        if (gl) {
            ImGui_ImplOpenGL3_Shutdown();
        }
        if (sdl) {
            ImGui_ImplSDL2_Shutdown();
        }
        ImGui::DestroyContext(context);
    }
};

ConsoleWindow::ConsoleWindow(SDL_Window* window) : window_(window) {}

// Defined here because the unique_ptr needs the complete Gui type to delete it.
ConsoleWindow::~ConsoleWindow() = default;

void ConsoleWindow::toggle()
{
    DebugConsole::setOpen(!DebugConsole::isOpen());
    // Kept once built, even if a back end failed, so that error is logged once and not at every
    // opening.
    if (DebugConsole::isOpen() && !gui_) {
        gui_ = std::make_unique<Gui>(window_);
    }
}

bool ConsoleWindow::take(const SDL_Event& e)
{
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == kConsoleKey) {
        // A held key sends repeats; they are taken from the game but do not toggle again.
        if (e.key.repeat == 0) {
            toggle();
        }
        return true;
    }
    // The release is taken too, so the game gets no key-up without its key-down.
    if (e.type == SDL_KEYUP && e.key.keysym.sym == kConsoleKey) {
        return true;
    }
    if (e.type == SDL_FINGERDOWN) {
        // Equality makes the third finger toggle once: a fourth does nothing, but lifting back to
        // two and touching again toggles anew.
        if (++fingersDown_ == kConsoleFingers) {
            toggle();
        }
    } else if (e.type == SDL_FINGERUP) {
        fingersDown_ = fingersDown_ > 0 ? fingersDown_ - 1 : 0;
    }
    if (!DebugConsole::isOpen() || !gui_ || !gui_->gl) {
        return false;
    }
    ImGui::SetCurrentContext(gui_->context);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui has seen the event by now; the game loses it only if it is pointer or keyboard input
    // that ImGui wants.
    return (isPointerEvent(e.type) && io.WantCaptureMouse) ||
           (isKeyboardEvent(e.type) && io.WantCaptureKeyboard);
}

void ConsoleWindow::draw()
{
    if (!DebugConsole::isOpen() || !gui_ || !gui_->gl) {
        return;
    }
    ImGui::SetCurrentContext(gui_->context);
    // Both back ends must begin their frame before ImGui::NewFrame, which uses the sizes and input
    // they set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(16.0f, 16.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 420.0f), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Console", &open)) {
        // A copy: an entry's callback may add or remove entries.
        std::vector<ConsoleEntry> entries = DebugConsole::entries();
        if (entries.empty()) {
            ImGui::TextUnformatted("No entries.");
        }
        for (const ConsoleEntry& entry : entries) {
            drawEntry(entry);
        }
    }
    // End is required whatever Begin returned, hence its place outside the if.
    ImGui::End();
    ImGui::Render();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Begin clears the local flag when the window's close button is clicked.
    if (!open) {
        DebugConsole::setOpen(false);
    }
}

} // namespace engine
