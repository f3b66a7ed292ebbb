#pragma once

#include <string>
#include <vector>

/// The running game: its names and version, the machine it runs on, and leaving it for a URL.
namespace engine::Application {

/// What is known of the machine; "unknown" where the system does not say.
struct SystemInfo {
    std::string osName;    ///< uname's system name, "Linux".
    std::string osVersion; ///< uname's kernel release, e.g. "6.1.0-18-amd64".
    int cpuCount = 1;      ///< Logical processors online.
    std::string cpuModel;  ///< /proc/cpuinfo's model name.
    int memoryMB = 0;      ///< Physical memory in MiB.
    std::string deviceModel = "desktop";
};

std::string productName();  ///< "Handhold"
std::string companyName();  ///< "Quel Studio"
std::string version();      ///< The build's version, "major.minor.patch".
std::string platformName(); ///< "Linux"

/// Always true: there is no editor that could stop the game.
bool isPlaying();

/// Headless until a window exists; the window back end turns it off.
bool isHeadless();
void setHeadless(bool headless);

/// Asks the game to end after this frame; the platform then sends the quit notice to scripts and
/// its main loop stops. Asking again changes nothing.
void quit();
bool quitRequested();
/// Forgets a quit asked for; a new platform starts with this.
void resetQuit();

/// Opens a URL or a folder in the user's browser or file manager (xdg-open, run directly, never
/// through a shell). When headless it is only recorded and logged. Empty text, and text starting
/// with '-' that xdg-open would take for an option, are refused with an error.
void openUrl(const std::string& url);

/// Every URL opened so far, oldest first.
std::vector<std::string> openedUrls();

SystemInfo systemInfo();

} // namespace engine::Application
