#include "app/vortana_morvex.h"

int main(int argc, char** argv) {
    return RunVortanaMorvex(argc, argv);
}
