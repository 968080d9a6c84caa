#pragma once
// Completion scripts for bash, zsh and fish, written from the command and option tables
// (cli_commands.h, cli_options.h): the commands with their summaries, each command's options,
// and for an option's value the words it may be, the known ports (from 'tarnvik-cli ports'),
// file names, or nothing for a number. The build writes them beside the programs and installs
// them where each shell looks.

#include <optional>
#include <string>

enum class CompletionShell { kBash, kZsh, kFish };

// "bash", "zsh" or "fish".
std::optional<CompletionShell> CompletionShellNamed(const std::string& name);

std::string CompletionScript(CompletionShell shell);
