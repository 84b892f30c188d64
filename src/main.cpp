// The executable: all of the program lives in its libraries.

#include "app/entry.hpp"

int main(int argc, char** argv) { return qvr::run_main(argc, argv); }
