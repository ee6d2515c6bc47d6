#include "qt_program.h"
#include "win_main.h"

int main(int argc, char** argv) { return RunDesktopProgram(argc, argv, WinMain); }
