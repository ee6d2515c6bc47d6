#pragma once
#include <string>

// The program keeps its texts in Windows-1252; the desktop and the terminal speak UTF-8.
std::string Windows1252ToUtf8(const char* text);
