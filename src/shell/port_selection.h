#pragma once
// How the chosen port is stored in the settings file and found again in the port list.
//
// A detected entry reads "port name: device name", a fixed one is a bare port name ("COM12").
// The stored text is the port name alone.

#include <string>
#include <vector>

// The index of the first entry that the stored port name names, or -1 when none does. An entry
// matches when it begins with the stored text (exactly, case-sensitively) and ends there or
// goes on with ":" — so "COM1" picks "COM1", not "COM12", and "/dev/ttyUSB1" is not taken for
// "/dev/ttyUSB10: ...". An empty stored text matches the first entry; a stored text ending
// with ":" matches an entry that begins with it.
int FindStoredPort(const std::vector<std::string>& entries, const std::string& stored);

// The port name to store for the selected entry's text: the text before its first colon, or
// the whole text when it has none ("" when nothing is selected).
std::string StoredPortName(const std::string& entryText);
