#include <cstdio>

int main() {
    std::puts("ratshot: engine demo not built yet");
    return 0;
}
