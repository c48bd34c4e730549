// zrvtool-sim: plays the simulated game with the real engine, headless.
#include <cstdio>

int main() {
    std::puts("zrvtool-sim: the simulated game is not playable yet");
    return 0;
}
