#include "fem/elements/kyFrameTransformation.h"

void kyFrameTransformation::StiffnessToGlobal(double out[144], const double k[144], const double T[144])
{
    double kt[144];
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int a = 0; a < 12; ++a)
                sum += k[i * 12 + a] * T[a * 12 + j];
            kt[i * 12 + j] = sum;
        }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int a = 0; a < 12; ++a)
                sum += T[a * 12 + i] * kt[a * 12 + j];
            out[i * 12 + j] = sum;
        }
}

void kyFrameTransformation::EndToGlobal(double global[6], const double block[6][6], const double local[6])
{
    for (int i = 0; i < 6; ++i) {
        double sum = 0.0;
        for (int a = 0; a < 6; ++a)
            sum += block[a][i] * local[a];
        global[i] = sum;
    }
}
