// main.cpp -- the command line; runs the game in a window or headless.
#include "core/controller.h"
int main() { return 0; }
