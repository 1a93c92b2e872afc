// The desktop of the toolkit environment. It takes no command line.
#include "desktop/Desktop.h"

int main() {
    qevo::init_drives();
    return qevo::run_desktop();
}
