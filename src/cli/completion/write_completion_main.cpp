// tarnvik-cli-completion SHELL FILE: writes the completion script of tarnvik-cli for bash, zsh
// or fish into FILE. Run by the build; not installed.

#include <cstdio>
#include <fstream>
#include <optional>

#include "cli/shell_completion.h"

int main(int argc, char** argv) {
  const std::optional<CompletionShell> shell =
      argc == 3 ? CompletionShellNamed(argv[1]) : std::nullopt;
  if (!shell) {
    std::fprintf(stderr, "usage: tarnvik-cli-completion bash|zsh|fish FILE\n");
    return 2;
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << CompletionScript(*shell);
  file.close();
  if (!file) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
