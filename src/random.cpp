/*
 * random.cpp: DBMS_RANDOM, pseudo-random numbers and strings.
 *
 * One generator per server process: the C library's additive feedback generator (the one
 * behind srand/rand), run on a state of this module's own through the reentrant random_r
 * family.  The server and other libraries in the process use the library's shared state
 * (random(), rand(), srandom(): an assert-enabled server draws from it during catalog
 * lookups), so a shared state would shift a seeded sequence by whatever they drew; the private
 * one is touched by nothing but this file.  It starts as the library's state starts (seed 1),
 * is never seeded by this module on its own, and outlives transactions, errors and terminate().
 * A seed gives exactly the numbers srand/rand give for it.  Every formula below is written for
 * a draw uniform over 0 to 32767 (15 bits).
 *
 * The generator needs nothing from the server: with ZARVIK_RANDOM_STANDALONE defined only it is
 * compiled (test/unit/random).
 */
#ifndef ZARVIK_RANDOM_STANDALONE
#include "zarvik.h"

extern "C" {
#include "access/hash.h"
}
#endif

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int DRAW_BITS = 15;
constexpr double DRAW_SCALE = 1.0 / (1 << DRAW_BITS); /* 2^-15: a draw as a fraction of 1 */

/* random_r delivers 31 bits (0 to 2^31 - 1), as rand() does with the same generator. */
constexpr int GENERATOR_BITS = 31;
static_assert(RAND_MAX == (1U << GENERATOR_BITS) - 1, "rand() must be the 31-bit random()");

/*
 * Size of the generator's state in bytes: the library's own default (degree 31, as srand/rand
 * use), so that a seed gives the same numbers as there.
 */
constexpr size_t STATE_BYTES = 128;

/*
 * The private state.  random_data points into state_words; both are plain static data, zero
 * until the first use.
 */
struct generator
{
    random_data data;
    int32_t state_words[STATE_BYTES / sizeof(int32_t)];
    bool ready;
};

generator gen;

/* Prepares the state on first use, as the library's starts: seeded with 1. */
void prepare_generator()
{
    if (gen.ready)
        return;
    initstate_r(1, reinterpret_cast<char *>(gen.state_words), STATE_BYTES, &gen.data);
    gen.ready = true;
}

/*
 * One draw, uniform over 0 to 32767.  The top 15 of the generator's 31 bits are kept: with a
 * power-of-two range that keeps the draw uniform, and the high bits are the better ones of
 * simple generators.
 */
int draw()
{
    int32_t value;

    prepare_generator();
    random_r(&gen.data, &value);
    return value >> (GENERATOR_BITS - DRAW_BITS);
}

void seed_generator(uint32_t seed)
{
    prepare_generator();
    srandom_r(seed, &gen.data);
}

} // namespace

#ifndef ZARVIK_RANDOM_STANDALONE

namespace {

/*
 * The inverse of the standard normal distribution function (a rational approximation, without
 * a refinement step; relative error below 1.15e-9).  p must lie strictly between 0 and 1.
 */
double normal_quantile(double p)
{
    constexpr double a[] = {-39.69683028665376, 220.9460984245205,  -275.9285104469687,
                            138.357751867269,   -30.66479806614716, 2.506628277459239};
    constexpr double b[] = {-54.47609879822406, 161.5858368580409, -155.6989798598866,
                            66.80131188771972,  -13.28068155288572};
    constexpr double c[] = {-0.007784894002430293, -0.3223964580411365, -2.400758277161838,
                            -2.549732539343734,    4.374664141464968,   2.938163982698783};
    constexpr double d[] = {0.007784695709041462, 0.3224671290700398, 2.445134137142996,
                            3.754408661907416};
    constexpr double P_LOW = 0.02425;
    constexpr double P_HIGH = 1 - P_LOW;

    auto tail = [&](double q) {
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    };

    if (p < P_LOW)
        return tail(std::sqrt(-2 * std::log(p)));
    if (p > P_HIGH)
        return -tail(std::sqrt(-2 * std::log(1 - p)));

    double q = p - 0.5;
    double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

struct CharacterSet
{
    char option; /* lower-case option letter; the upper-case letter selects the same set */
    const char *chars;
    int size;
};

/* The printable set runs along the keyboard rows; V stands twice, ~ and \ not at all. */
constexpr const char PRINTABLE[] = "`1234567890-=qwertyuiop[]asdfghjkl;'zxcvbnm,./!@#$%^&*()_+"
                                   "QWERTYUIOP{}|ASDFGHJKL:\"ZXCVVBNM<>? ";
constexpr const char ALPHA[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char LOWER[] = "abcdefghijklmnopqrstuvwxyz";
constexpr const char UPPER[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char ALNUM[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

static_assert(sizeof(PRINTABLE) - 1 == 94, "the printable set has 94 entries");

constexpr CharacterSet CHARACTER_SETS[] = {
    {'a', ALPHA, sizeof(ALPHA) - 1}, {'l', LOWER, sizeof(LOWER) - 1},
    {'u', UPPER, sizeof(UPPER) - 1}, {'x', ALNUM, sizeof(ALNUM) - 1},
    {'p', PRINTABLE, sizeof(PRINTABLE) - 1},
};

const CharacterSet *find_character_set(char option)
{
    /* Only ASCII letters select a set; tolower of other bytes could depend on the locale. */
    char lowered = (option >= 'A' && option <= 'Z') ? static_cast<char>(option - 'A' + 'a') : option;

    for (const CharacterSet &set : CHARACTER_SETS)
        if (set.option == lowered)
            return &set;
    return nullptr;
}

} // namespace

ZARVIK_FUNCTION(dbms_random_initialize)
{
    seed_generator(static_cast<uint32>(PG_GETARG_INT32(0)));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_random_seed_int)
{
    seed_generator(static_cast<uint32>(PG_GETARG_INT32(0)));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_random_seed_varchar)
{
    text *key = PG_GETARG_TEXT_PP(0);
    Datum hash = hash_any(reinterpret_cast<const unsigned char *>(VARDATA_ANY(key)),
                          VARSIZE_ANY_EXHDR(key));

    seed_generator(DatumGetUInt32(hash));
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_random_terminate)
{
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_random_random)
{
    PG_RETURN_INT32(2 * draw() - 32766);
}

ZARVIK_FUNCTION(dbms_random_value)
{
    PG_RETURN_FLOAT8(draw() * DRAW_SCALE);
}

ZARVIK_FUNCTION(dbms_random_value_range)
{
    float8 low = PG_GETARG_FLOAT8(0);
    float8 high = PG_GETARG_FLOAT8(1);

    if (low > high)
        PG_RETURN_NULL();
    PG_RETURN_FLOAT8(draw() * DRAW_SCALE * (high - low) + low);
}

ZARVIK_FUNCTION(dbms_random_normal)
{
    /* (R + 1) / 32769 stays strictly inside (0, 1), where the quantile is finite. */
    PG_RETURN_FLOAT8(normal_quantile((draw() + 1) / 32769.0));
}

ZARVIK_FUNCTION(dbms_random_string)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("an argument is NULL")));

    const char *option = text_to_cstring(PG_GETARG_TEXT_PP(0));
    int32 len = PG_GETARG_INT32(1);
    const CharacterSet *set = find_character_set(option[0]);
    if (set == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("unknown option '%s'", option),
                        errhint("available option \"aAlLuUxXpP\"")));

    /* Allocated in one piece, so a length beyond the largest text value is refused at once. */
    int32 n = len > 0 ? len : 0;
    if (static_cast<Size>(n) > MaxAllocSize - VARHDRSZ)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("requested length too large")));
    text *result = static_cast<text *>(palloc(VARHDRSZ + static_cast<Size>(n)));
    char *out = VARDATA(result);
    for (int32 i = 0; i < n; i++)
    {
        /* The product is below the set's size because a draw is at most 32767/32768 of 1. */
        out[i] = set->chars[static_cast<int>(draw() * DRAW_SCALE * set->size)];
        if ((i & 0xFFFF) == 0xFFFF)
            CHECK_FOR_INTERRUPTS();
    }
    SET_VARSIZE(result, VARHDRSZ + n);
    PG_RETURN_TEXT_P(result);
}

#endif /* ZARVIK_RANDOM_STANDALONE */
