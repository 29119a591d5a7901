/*
 * oradate.h: what the date functions share with oracle.oradate (oradate.cpp).
 *
 * An oradate is a timestamp without fractional seconds: the same 64-bit microsecond count, so
 * that it casts to timestamp for nothing and the timestamp forms of the date functions serve it.
 */
#ifndef ZARVIK_ORADATE_H
#define ZARVIK_ORADATE_H

#include "zarvik.h"

/*
 * numerator / denominator as a numeric, exact to 38 decimal places (the 39th rounds half away
 * from zero), without trailing fractional zeros: 1 / 2 is 0.5, 32 / 31 is
 * 1.03225806451612903225806451612903225806.  denominator must be positive and below 10^15.
 */
Datum exact_quotient_numeric(int64 numerator, int64 denominator);

#endif /* ZARVIK_ORADATE_H */
