/*
 * Runs the self-check if the command line asks for it, otherwise the program.
 */
#include "app/self_check.h"
#include "app/vortana_morvex.h"

int main(int argc, char** argv) {
    if (WantsSelfCheck(argc, argv)) return RunSelfCheck(argc, argv);
    return RunVortanaMorvex(argc, argv);
}
