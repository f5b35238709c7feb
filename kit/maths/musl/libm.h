/* The little of musl's internal libm.h that its sine, cosine and arc
 * tangent need, with every function renamed so that these copies never
 * meet the platform's own maths library (glibc's or the WebAssembly one). */
#ifndef KIT_MUSL_LIBM_H
#define KIT_MUSL_LIBM_H

#include <float.h>
#include <math.h>
#include <stdint.h>

#define sin kit_musl_sin
#define cos kit_musl_cos
#define atan kit_musl_atan
#define atan2 kit_musl_atan2
#define __sin kit_musl_kernel_sin
#define __cos kit_musl_kernel_cos
#define __rem_pio2 kit_musl_rem_pio2
#define __rem_pio2_large kit_musl_rem_pio2_large

double __sin(double, double, int);
double __cos(double, double);
int __rem_pio2(double, double*);
int __rem_pio2_large(double*, double*, int, int, int);
double sin(double);
double cos(double);
double atan(double);
double atan2(double, double);

#define predict_false(x) __builtin_expect(x, 0)

/* Only raises floating-point flags in musl; the value is what matters here. */
#define FORCE_EVAL(x) ((void)(x))

static inline uint64_t kit_musl_bits(double d) {
    union {
        double f;
        uint64_t i;
    } u = {d};
    return u.i;
}

#define EXTRACT_WORDS(hi, lo, d)                \
    do {                                        \
        uint64_t kit_musl_u = kit_musl_bits(d); \
        (hi) = (uint32_t)(kit_musl_u >> 32);    \
        (lo) = (uint32_t)kit_musl_u;            \
    } while (0)
#define GET_HIGH_WORD(hi, d) ((hi) = (uint32_t)(kit_musl_bits(d) >> 32))
#define GET_LOW_WORD(lo, d) ((lo) = (uint32_t)kit_musl_bits(d))

#endif
