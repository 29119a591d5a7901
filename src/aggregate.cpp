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

template <typename T>
bool median_final(FunctionCallInfo fcinfo, T *result)
{
    if (PG_ARGISNULL(0))
        return false;
    auto *state = reinterpret_cast<median_state<T> *>(PG_GETARG_POINTER(0));
    if (state->count == 0)
        return false;

    std::sort(state->values, state->values + state->count, nan_last_less<T>);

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
