// The plain build's entry of a fuzz target: replays the folders or files it is given.
#include "fuzz/common/Replay.h"

int main(int argc, char** argv) {
    fuzzing::Mutations m;
    m.substitutes = {0x00, 0x7F, 0x80, 0xFF};
    return fuzzing::ReplayPaths({argv + 1, argv + argc}, m) > 0 ? 0 : 1;
}
