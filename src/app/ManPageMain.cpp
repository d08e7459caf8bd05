#include "app/WindowManPage.h"

// Writes the window program's manual page at build time; not installed.
int main(int argc, char* argv[]) {
    return pelmora::writeManPageProgram(argc, argv, pelmora::windowManPage());
}
