// A stand-in for the compiled program (or for the IDE's own debugger) in the
// end-to-end scenarios: it stays up for the milliseconds given as its first
// argument, then ends. The scenarios copy it under the names they need.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const long milliseconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
  ::Sleep(DWORD(milliseconds > 0 ? milliseconds : 0));
  return 0;
}
