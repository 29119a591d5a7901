/*
 * aggregate.cpp: listagg and wm_concat, which build the server's string-aggregation state so
 * that its own functions can extend and finish it, and median over float4 and float8.
 *
 * All states live in the aggregate's memory context and go with the group.
 */
#include "zarvik.h"

#include <algorithm>
#include <cmath>

namespace {

/* An empty string state in the aggregate's memory context. */
StringInfo makeStringAggState(FunctionCallInfo fcinfo)
{
    MemoryContext aggcontext;

    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "listagg_transfn called in non-aggregate context");

    MemoryContext old = MemoryContextSwitchTo(aggcontext);
    StringInfo state = makeStringInfo();
    MemoryContextSwitchTo(old);
    return state;
}

/* Appends value to the state (created on the first non-NULL value), after sep when given. */
Datum string_transition(FunctionCallInfo fcinfo, const char *sep)
{
    StringInfo state = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));

    if (PG_ARGISNULL(1))
    {
        if (state == nullptr)
            PG_RETURN_NULL();
        PG_RETURN_POINTER(state);
    }

    if (state == nullptr)
        state = makeStringAggState(fcinfo);
    else if (sep != nullptr)
        appendStringInfoString(state, sep);

    text *value = PG_GETARG_TEXT_PP(1);
    appendBinaryStringInfo(state, VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value));
    PG_RETURN_POINTER(state);
}

/*
 * Median state.  The array grows in Fibonacci-like steps (1024, 2048, 3072, 5120, ...), so a
 * group of n values needs O(log n) reallocations.  Values stay in arrival order until a final
 * call sorts them; values a window adds later are appended and sorted at the next final call.
 */
template <typename T>
struct median_state
{
    int32 capacity;
    int32 next_capacity;
    int32 count;
    T *values;
};

constexpr int32 MEDIAN_INITIAL_CAPACITY = 1024;

template <typename T>
Datum median_transition(FunctionCallInfo fcinfo, MemoryContext aggcontext, T value, bool isnull)
{
    auto *state = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<median_state<T> *>(PG_GETARG_POINTER(0));

    if (isnull)
    {
        if (state == nullptr)
            PG_RETURN_NULL();
        PG_RETURN_POINTER(state);
    }

    if (state == nullptr)
    {
        state = static_cast<median_state<T> *>(MemoryContextAlloc(aggcontext, sizeof(median_state<T>)));
        state->capacity = MEDIAN_INITIAL_CAPACITY;
        state->next_capacity = 2 * MEDIAN_INITIAL_CAPACITY;
        state->count = 0;
        state->values = static_cast<T *>(MemoryContextAlloc(aggcontext, MEDIAN_INITIAL_CAPACITY * sizeof(T)));
    }
    else if (state->count == state->capacity)
    {
        if (state->capacity == PG_INT32_MAX)
            ereport(ERROR,
                    (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                     errmsg("too many values for median")));
        /* The step sequence outgrows int32 long before memory runs out on most machines. */
        int64 grown = static_cast<int64>(state->next_capacity) + state->capacity;
        state->capacity = state->next_capacity;
        state->next_capacity = static_cast<int32>(std::min<int64>(grown, PG_INT32_MAX));
        /* Huge allocations: a group may need more than 1 GB of values. */
        state->values = static_cast<T *>(
            repalloc_huge(state->values, static_cast<Size>(state->capacity) * sizeof(T)));
    }

    state->values[state->count++] = value;
    PG_RETURN_POINTER(state);
}

/* Ascending, NaN after every number, all NaNs equal: a strict weak order for the sort. */
template <typename T>
inline bool nan_last_less(T a, T b)
{
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

/*
 * Radix sort keys: the value's bits mapped to an unsigned integer that orders like the value,
 * every NaN mapped to the largest key.  Digit widths give an even number of passes, so that
 * the keys end up back in the caller's array unless a pass is skipped.
 */
template <typename T>
struct sort_key;

template <>
struct sort_key<float4>
{
    using type = uint32;
    static constexpr int BITS = 8;
    static constexpr int PASSES = 4;
};

template <>
struct sort_key<float8>
{
    using type = uint64;
    static constexpr int BITS = 11;
    static constexpr int PASSES = 6;
};

/* Below this many values a comparison sort is faster than building histograms. */
constexpr int32 RADIX_MIN_COUNT = 512;

template <typename T>
inline typename sort_key<T>::type to_key(T v)
{
    using K = typename sort_key<T>::type;
    constexpr K SIGN = K(1) << (sizeof(K) * 8 - 1);
    if (std::isnan(v))
        return ~K(0);
    K u;
    memcpy(&u, &v, sizeof(u));
    return (u & SIGN) ? ~u : (u | SIGN);
}

template <typename T>
inline T from_key(typename sort_key<T>::type k)
{
    using K = typename sort_key<T>::type;
    constexpr K SIGN = K(1) << (sizeof(K) * 8 - 1);
    K u = (k & SIGN) ? (k & ~SIGN) : ~k;
    T v;
    memcpy(&v, &u, sizeof(v));
    return v;
}

/*
 * LSD radix sort in the order of nan_last_less: the values are turned into keys in place,
 * sorted digit by digit through one scratch array, and turned back.
 */
template <typename T>
void radix_sort(T *values, int32 n)
{
    using K = typename sort_key<T>::type;
    constexpr int BITS = sort_key<T>::BITS;
    constexpr int PASSES = sort_key<T>::PASSES;
    constexpr int BUCKETS = 1 << BITS;
    constexpr K MASK = BUCKETS - 1;
    static_assert(sizeof(K) == sizeof(T), "a key per value");

    /* The keys take the values' place (the server is built with -fno-strict-aliasing). */
    K *keys = reinterpret_cast<K *>(values);
    K *scratch = static_cast<K *>(MemoryContextAllocHuge(CurrentMemoryContext, sizeof(K) * static_cast<Size>(n)));
    uint32 *counts = static_cast<uint32 *>(palloc0(sizeof(uint32) * PASSES * BUCKETS));

    for (int32 i = 0; i < n; i++)
    {
        K k = to_key(values[i]);
        keys[i] = k;
        for (int p = 0; p < PASSES; p++)
            counts[p * BUCKETS + ((k >> (p * BITS)) & MASK)]++;
    }

    K *src = keys;
    K *dst = scratch;
    for (int p = 0; p < PASSES; p++)
    {
        uint32 *c = counts + p * BUCKETS;
        bool trivial = false;
        uint32 sum = 0;
        for (int b = 0; b < BUCKETS; b++)
        {
            uint32 here = c[b];
            if (here == static_cast<uint32>(n))
                trivial = true; /* every key has this digit: the pass would not move anything */
            c[b] = sum;
            sum += here;
        }
        if (trivial)
            continue;
        for (int32 i = 0; i < n; i++)
        {
            K k = src[i];
            dst[c[(k >> (p * BITS)) & MASK]++] = k;
        }
        std::swap(src, dst);
    }
    if (src != keys)
        memcpy(keys, src, sizeof(K) * static_cast<Size>(n));

    for (int32 i = 0; i < n; i++)
        values[i] = from_key<T>(keys[i]);

    pfree(counts);
    pfree(scratch);
}

template <typename T>
void sort_values(T *values, int32 n)
{
    if (n < RADIX_MIN_COUNT)
        std::sort(values, values + n, nan_last_less<T>);
    else
        radix_sort(values, n);
}

template <typename T>
bool median_final(FunctionCallInfo fcinfo, T *result)
{
    if (PG_ARGISNULL(0))
        return false;
    auto *state = reinterpret_cast<median_state<T> *>(PG_GETARG_POINTER(0));
    if (state->count == 0)
        return false;

    sort_values(state->values, state->count);

    int32 n = state->count;
    int32 lo = (n + 1) / 2 - 1;
    int32 hi = n / 2;
    if (lo == hi)
        *result = state->values[hi];
    else
        *result = (state->values[lo] + state->values[hi]) * static_cast<T>(0.5);
    return true;
}

} // namespace

ZARVIK_FUNCTION(zarvik_listagg1_transfn)
{
    return string_transition(fcinfo, nullptr);
}

ZARVIK_FUNCTION(zarvik_listagg2_transfn)
{
    return string_agg_transfn(fcinfo);
}

ZARVIK_FUNCTION(zarvik_wm_concat_transfn)
{
    return string_transition(fcinfo, ",");
}

ZARVIK_FUNCTION(zarvik_listagg_finalfn)
{
    return string_agg_finalfn(fcinfo);
}

ZARVIK_FUNCTION(zarvik_median4_transfn)
{
    MemoryContext aggcontext;

    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "median4_transfn called in non-aggregate context");
    return median_transition<float4>(fcinfo, aggcontext, PG_ARGISNULL(1) ? 0 : PG_GETARG_FLOAT4(1),
                                     PG_ARGISNULL(1));
}

ZARVIK_FUNCTION(zarvik_median4_finalfn)
{
    float4 result;
    if (!median_final<float4>(fcinfo, &result))
        PG_RETURN_NULL();
    PG_RETURN_FLOAT4(result);
}

ZARVIK_FUNCTION(zarvik_median8_transfn)
{
    MemoryContext aggcontext;

    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "median8_transfn called in non-aggregate context");
    return median_transition<float8>(fcinfo, aggcontext, PG_ARGISNULL(1) ? 0 : PG_GETARG_FLOAT8(1),
                                     PG_ARGISNULL(1));
}

ZARVIK_FUNCTION(zarvik_median8_finalfn)
{
    float8 result;
    if (!median_final<float8>(fcinfo, &result))
        PG_RETURN_NULL();
    PG_RETURN_FLOAT8(result);
}
