// The browser build: the page names no home folder and no user.
#include "diagnosis/diagnosis_report.h"

ReportPrivacy ThisUsersPrivacy() { return {}; }
