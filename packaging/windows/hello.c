/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: The Kelmora developers */
/* The small program test-check-pe.sh builds with and without each protection. */
#include <stdio.h>
#include <string.h>
int main(int argc, char **argv)
{
    char name[32];
    strcpy(name, argc > 1 ? argv[1] : "world");
    printf("hello, %s\n", name);
    return 0;
}
