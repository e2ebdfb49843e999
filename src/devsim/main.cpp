#include <cstdio>

// Placeholder until this program is built; it tells so instead of pretending to work.
int main() {
    std::fputs("weaver-devsim: not available in this build yet\n", stderr);
    return 2;
}
