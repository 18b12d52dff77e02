// The program QX. It starts and ends; the road from the process start to the game grows here.
int main() {
    return 0;
}
