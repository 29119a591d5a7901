/*
 * aggregate.cpp: listagg and wm_concat, which join text values in a string buffer of their own,
 * and median over float4 and float8.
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

/* The most data bytes a text value can hold: its header and data are one allocation. */
constexpr Size MAX_TEXT_BYTES = MaxAllocSize - VARHDRSZ;

/* The joined text must stay a text value: checked before the state grows. */
void check_joined_length(StringInfo state, Size sep_len, Size value_len, const char *name)
{
    if (static_cast<Size>(state->len) + sep_len + value_len > MAX_TEXT_BYTES)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("%s result is too long", name),
                 errdetail("A text value holds at most %zu bytes.", MAX_TEXT_BYTES)));
}

/*
 * The state argument of a transition or final function: none yet when the datum is NULL or
 * holds a null pointer.  Only this module's functions build these states, but a transition
 * that returned a pointer as a non-NULL datum (as the server's string_agg_transfn does before
 * 16 for a leading NULL value) must never be read through.
 */
template <typename State>
State *state_arg(FunctionCallInfo fcinfo)
{
    return PG_ARGISNULL(0) ? nullptr : reinterpret_cast<State *>(PG_GETARG_POINTER(0));
}

/*
 * Appends value (argument 1) to the state, which is created on the first non-NULL value.
 * Every later value is preceded by the separator: fixed_sep when given, else the delimiter
 * argument (2) of the same row, nothing when that is NULL (Oracle's empty string).  NULL values
 * add nothing, not even a separator.  A NULL state stays a NULL datum until a value arrives.
 */
Datum string_transition(FunctionCallInfo fcinfo, const char *fixed_sep, const char *name)
{
    StringInfo state = state_arg<StringInfoData>(fcinfo);

    if (PG_ARGISNULL(1))
    {
        if (state == nullptr)
            PG_RETURN_NULL();
        PG_RETURN_POINTER(state);
    }

    text *value = PG_GETARG_TEXT_PP(1);
    Size value_len = VARSIZE_ANY_EXHDR(value);

    if (state == nullptr)
        state = makeStringAggState(fcinfo);
    else
    {
        const char *sep = fixed_sep;
        Size sep_len = fixed_sep == nullptr ? 0 : strlen(fixed_sep);

        if (fixed_sep == nullptr && PG_NARGS() > 2 && !PG_ARGISNULL(2))
        {
            text *delimiter = PG_GETARG_TEXT_PP(2);

            sep = VARDATA_ANY(delimiter);
            sep_len = VARSIZE_ANY_EXHDR(delimiter);
        }
        check_joined_length(state, sep_len, value_len, name);
        if (sep_len > 0)
            appendBinaryStringInfo(state, sep, static_cast<int>(sep_len));
    }
    appendBinaryStringInfo(state, VARDATA_ANY(value), static_cast<int>(value_len));
    PG_RETURN_POINTER(state);
}

/*
 * Median state.  The array grows in Fibonacci-like steps (1024, 2048, 3072, 5120, ...), so a
 * group of n values needs O(log n) reallocations.  Values stay in arrival order until a final
 * call; what that call builds is kept for the next one, because a window whose frame only grows
 * calls the final function once per row with a few more values each time:
 *   - the first final call sorts the values in place (values[0..organized) ascending);
 *   - a later one that finds few new values after the sorted ones splits them into two heaps,
 *     the lower half as a max-heap in values[0..organized) and the upper half as a min-heap in
 *     upper, and from then on each new value costs one heap insertion, the median being at the
 *     heaps' roots.
 * Values a transition adds always go to values[count], after the organized ones.  A frame whose
 * start moves makes the server start a fresh state, so nothing here ever has to be removed.
 */
template <typename T>
struct median_state
{
    int32 capacity;
    int32 next_capacity;
    int32 count;      /* entries of values in use: the organized ones, then the new ones */
    T *values;
    int32 organized;  /* values[0..organized): sorted, or the lower max-heap once upper exists */
    int32 upper_count;
    int32 upper_capacity;
    T *upper;         /* min-heap of the upper half; nullptr until the heaps are built */
    MemoryContext context; /* the aggregate's, where upper grows */
};

constexpr int32 MEDIAN_INITIAL_CAPACITY = 1024;

template <typename T>
Datum median_transition(FunctionCallInfo fcinfo, MemoryContext aggcontext, T value, bool isnull)
{
    auto *state = state_arg<median_state<T>>(fcinfo);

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
        state->organized = 0;
        state->upper_count = 0;
        state->upper_capacity = 0;
        state->upper = nullptr;
        state->context = aggcontext;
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

/* Heaps over nan_last_less: a max-heap keeps the largest value at 0, a min-heap the smallest. */
template <typename T, bool MAX>
inline bool heap_above(T a, T b)
{
    return MAX ? nan_last_less(b, a) : nan_last_less(a, b);
}

template <typename T, bool MAX>
void heap_push(T *heap, int32 *n, T value)
{
    int32 i = (*n)++;

    while (i > 0)
    {
        int32 parent = (i - 1) / 2;

        if (!heap_above<T, MAX>(value, heap[parent]))
            break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = value;
}

template <typename T, bool MAX>
T heap_pop(T *heap, int32 *n)
{
    T top = heap[0];
    T value = heap[--(*n)];
    int32 i = 0;

    for (;;)
    {
        int32 child = 2 * i + 1;

        if (child >= *n)
            break;
        if (child + 1 < *n && heap_above<T, MAX>(heap[child + 1], heap[child]))
            child++;
        if (!heap_above<T, MAX>(heap[child], value))
            break;
        heap[i] = heap[child];
        i = child;
    }
    if (*n > 0)
        heap[i] = value;
    return top;
}

template <typename T>
void upper_reserve(median_state<T> *state, int32 wanted)
{
    if (wanted <= state->upper_capacity)
        return;

    int64 capacity = std::max<int64>({wanted, 2 * static_cast<int64>(state->upper_capacity),
                                      MEDIAN_INITIAL_CAPACITY});

    capacity = std::min<int64>(capacity, PG_INT32_MAX);
    Size bytes = static_cast<Size>(capacity) * sizeof(T);

    state->upper = static_cast<T *>(state->upper == nullptr
                                        ? MemoryContextAllocHuge(state->context, bytes)
                                        : repalloc_huge(state->upper, bytes));
    state->upper_capacity = static_cast<int32>(capacity);
}

/* Splits the sorted values into the two heaps: the lower half reversed is a max-heap. */
template <typename T>
void build_heaps(median_state<T> *state)
{
    int32 lower = (state->organized + 1) / 2;
    int32 upper = state->organized - lower;
    int32 added = state->count - state->organized;

    upper_reserve(state, upper + added);
    memcpy(state->upper, state->values + lower, sizeof(T) * static_cast<Size>(upper));
    state->upper_count = upper;
    std::reverse(state->values, state->values + lower);
    memmove(state->values + lower, state->values + state->organized,
            sizeof(T) * static_cast<Size>(added));
    state->organized = lower;
    state->count = lower + added;
}

/* Moves the values added since the last final call into the heaps, keeping them balanced. */
template <typename T>
void insert_added(median_state<T> *state)
{
    int32 added = state->count - state->organized;

    if (added == 0)
        return;

    /* The lower heap grows into the slots the new values leave, never past count. */
    T *pending = static_cast<T *>(
        MemoryContextAllocHuge(CurrentMemoryContext, sizeof(T) * static_cast<Size>(added)));

    memcpy(pending, state->values + state->organized, sizeof(T) * static_cast<Size>(added));
    state->count = state->organized;
    upper_reserve(state, state->upper_count + added);

    T *lower = state->values;
    int32 *nlower = &state->organized;

    for (int32 i = 0; i < added; i++)
    {
        T v = pending[i];

        if (*nlower == 0 || !nan_last_less(lower[0], v))
            heap_push<T, true>(lower, nlower, v);
        else
            heap_push<T, false>(state->upper, &state->upper_count, v);

        if (*nlower > state->upper_count + 1)
            heap_push<T, false>(state->upper, &state->upper_count, heap_pop<T, true>(lower, nlower));
        else if (state->upper_count > *nlower)
            heap_push<T, true>(lower, nlower, heap_pop<T, false>(state->upper, &state->upper_count));
        if ((i & 0xFFFF) == 0xFFFF)
            CHECK_FOR_INTERRUPTS();
    }
    state->count = state->organized;
    pfree(pending);
}

template <typename T>
T middle_of(T lo, T hi)
{
    /* Halved first: the sum of two large values would overflow to infinity. */
    return lo * static_cast<T>(0.5) + hi * static_cast<T>(0.5);
}

template <typename T>
bool median_final(FunctionCallInfo fcinfo, T *result)
{
    auto *state = state_arg<median_state<T>>(fcinfo);
    if (state == nullptr)
        return false;
    if (state->count == 0 && state->upper_count == 0)
        return false;

    if (state->upper == nullptr)
    {
        int32 added = state->count - state->organized;

        /* Many new values (or the first call): sorting them all is the cheaper way. */
        if (added > state->organized / 8)
        {
            sort_values(state->values, state->count);
            state->organized = state->count;
        }
        else if (added > 0)
            build_heaps(state);
    }
    if (state->upper != nullptr)
    {
        insert_added(state);
        if (state->organized > state->upper_count)
            *result = state->values[0];
        else
            *result = middle_of(state->values[0], state->upper[0]);
        return true;
    }

    int32 n = state->count;
    int32 lo = (n + 1) / 2 - 1;
    int32 hi = n / 2;
    if (lo == hi)
        *result = state->values[hi];
    else
        *result = middle_of(state->values[lo], state->values[hi]);
    return true;
}

} // namespace

ZARVIK_FUNCTION(zarvik_listagg1_transfn)
{
    return string_transition(fcinfo, nullptr, "listagg");
}

ZARVIK_FUNCTION(zarvik_listagg2_transfn)
{
    return string_transition(fcinfo, nullptr, "listagg");
}

ZARVIK_FUNCTION(zarvik_wm_concat_transfn)
{
    return string_transition(fcinfo, ",", "wm_concat");
}

/* The joined text; NULL for a group without a non-NULL value.  The state is left as it is, so
 * that a window aggregate may finish it again after more rows. */
ZARVIK_FUNCTION(zarvik_listagg_finalfn)
{
    StringInfo state = state_arg<StringInfoData>(fcinfo);

    if (state == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text_with_len(state->data, state->len));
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
