// The program as it is put together, its main() under another name, for
// the test that walks the buttons of its screens.
#define main dalvexProgramMain
#include "app/main.cpp"
#undef main
