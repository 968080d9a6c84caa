// The browser build's facts: the page's port is one that Web Serial granted, with no device
// file to look at, and the browser is the system the report can name.
#include "diagnosis/system_facts.h"

SystemFacts ExamineSystem(const std::string&, const SystemFindings&) {
  return {"a web browser (Web Serial)", {"kind: a port that Web Serial granted to the page"}};
}
