#include "cli/ImportManPage.h"

// Writes pelmora-import's manual page at build time; not installed.
int main(int argc, char* argv[]) {
    return pelmora::writeManPageProgram(argc, argv, pelmora::importManPage());
}
