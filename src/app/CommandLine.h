#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// An option of the window program: each prints its answer instead of opening the window.
struct WindowOption {
    const char* longName;
    const char* shortName; // none without a short form
    const char* help;
    std::string (*answer)();
};

// In the order --help lists them.
std::span<const WindowOption> windowOptions();

// The parts of --help, which the manual page takes too: the command line, what the program
// is, and where to go on from there.
std::string windowSynopsis();
std::string windowDescription();
std::string windowHelpClosing();

std::string windowHelpText();
std::string windowVersionText();

// Answers --help and --version, which need no window and no display: the exit status when
// the command line asks for one of them, none when the window is to start as usual.
std::optional<int> answerWithoutWindow(int argc, char** argv);

// The files the window adds to its lists when it starts, as the command line names them once
// Qt has taken its own options out: every argument but those that look like options, and
// after "--" every one. An option it does not know is passed over, as before.
std::vector<std::string> filesToOpen(int argc, char** argv);

} // namespace pelmora
