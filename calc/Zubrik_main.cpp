// Zubrik: the pocket scientific calculator.
#include "calc/CalcWindow.h"
#include "toolkit-dos/Keys.h"

int main() {
    tkdos::install_keys();
    auto* calc = new zubrik::CalcWindow;
    zubrik::run_calculator(*calc);
    delete calc;
    return 0;
}
