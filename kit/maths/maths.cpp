#include "kit/maths.h"

extern "C" {
double kit_musl_sin(double);
double kit_musl_cos(double);
double kit_musl_atan2(double, double);
}

namespace kit {

// Forwards the game's sine, cosine and arc tangent to the renamed musl copies, giving identical
// results on every build.
double Sin(double x) {
    return kit_musl_sin(x);
}
double Cos(double x) {
    return kit_musl_cos(x);
}
double Atan2(double y, double x) {
    return kit_musl_atan2(y, x);
}

}  // namespace kit
