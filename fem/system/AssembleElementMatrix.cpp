/*
 * Scatters an element matrix through its equation numbers, skipping freedoms without one.
 */
#include "fem/system/AssembleElementMatrix.h"

void AssembleElementMatrix(kySparseStore* store, double* K, const int* maxa, const int* lv, const double* ke, int count)
{
    for (int i = 1; i <= count; ++i) {
        const int c = lv[i];
        if (c <= 0)
            continue;
        for (int j = 1; j <= count; ++j) {
            // Each off-diagonal pair is met twice; only the order with r <= c is added, so it
            // counts once.
            const int r = lv[j];
            if (r <= 0 || r > c)
                continue;
            const double term = ke[(j - 1) * count + (i - 1)];
            if (store)
                (*store)[r - 1][c - 1] += term; // operator[] creates an absent entry as 0
            else
                K[maxa[c] + c - r] += term;
        }
    }
}
