#include <cstdio>

// Placeholder until this program is built; it tells so instead of pretending to work.
int main() {
    std::fputs("CAN_40510_Update: not available in this build yet\n", stderr);
    return 2;
}
