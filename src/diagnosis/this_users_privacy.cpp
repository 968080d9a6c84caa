// This process's user, for what a report leaves out: the home folder from $HOME (the
// password database's when it is not set) and the user's name from the password database.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "diagnosis/diagnosis_report.h"

ReportPrivacy ThisUsersPrivacy() {
  ReportPrivacy privacy;
  const passwd* entry = getpwuid(getuid());
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    privacy.home = home;
  else if (entry != nullptr && entry->pw_dir != nullptr)
    privacy.home = entry->pw_dir;
  if (entry != nullptr && entry->pw_name != nullptr) privacy.user = entry->pw_name;
  while (privacy.home.size() > 1 && privacy.home.back() == '/') privacy.home.pop_back();
  return privacy;
}
