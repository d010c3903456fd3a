#include <cstdio>

int main()
{
    std::fputs("usage: ostrel /[batch] [/[freq]] /[file] model.kxm\n", stderr);
    return 1;
}
