// tarnix: the code-breaking game.
#include "game/GameWindow.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/RunLoop.h"

int main() {
    tkdos::install_keys();
    tarnix::GameWindow game(tarnix::time_seeded_random6());
    game.start();
    // The game outlives the loop, whose result becomes the exit status.
    return tkdos::run();
}
